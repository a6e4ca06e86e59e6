// The game a page keeps while the browser may take it away: kept whole, refused when it could
// not have been, and taken back up exactly where it stood, its waiting question asked again.

#include "game/form/kept_game.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>

namespace pylons {
namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;
using testing::ReadBytes;
using testing::Snapshot;

// The FNV-1a the record ends in, put back after a change by hand.
std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
    // Strips the four trailing bytes, runs 32-bit FNV-1a over what is left, and appends the new
    // hash. A damage case can then change the record and still pass the checksum, so only Decode's
    // other checks can refuse it.
    bytes.resize(bytes.size() - 4);
    // The standard 32-bit FNV-1a offset basis; uint32_t arithmetic wraps modulo 2^32, as the
    // algorithm requires.
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    // Low byte first: a hash of 0x11223344 appends 44 33 22 11.
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(hash >> (8 * i)));
    }
    return bytes;
}

// Level 3 two moves in, the second taken back, a name typed before.
KeptGame Played() {
    // A fresh fixture starts on level 3, so the kept game has two history entries, with the place
    // between them after the undo.
    GameFixture f;
    f.Move(1, 3);
    f.Move(1, 2);
    f.game.mnuUndo_Click();
    KeptGame kept = f.game.Kept();
    // The same name held twice, as UTF-8 bytes and as code points, so both encodings must survive
    // Encode and Decode.
    kept.lastName = "Zo\xC3\xA9";
    kept.lastTyped = U"Zoé";
    return kept;
}

TEST(KeptGames, ComeBackAsTheyWereKept) {
    const KeptGame kept = Played();
    Position board = Position::Of(3, {{{3, 2}, {}, {1}, {}}});
    // Two moves and an undo count as three, so an undo adds to the count rather than taking a move
    // off.
    board.moves = 3;
    EXPECT_EQ(kept.position, board);
    // The second entry stays in the history after its undo; historyPlace 1 marks it as the move
    // Redo would make.
    EXPECT_EQ(kept.history, (std::vector<Move>{{1, 1, 3}, {2, 1, 2}}));
    EXPECT_EQ(kept.historyPlace, 1u);
    EXPECT_TRUE(kept.dropped);
    EXPECT_TRUE(kept.clockRuns);
    // Every field, the names included, must come back equal from its own bytes.
    EXPECT_EQ(KeptGame::Decode(kept.Encode()), kept);
}

// what names the case through ByWhat; damage changes the encoded bytes in place.
struct DamageCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
};

class DamagedBytes : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedBytes, AreRefused) {
    std::vector<std::uint8_t> bytes = Played().Encode();
    GetParam().damage(bytes);
    // Damage must give no game at all, never part of one.
    EXPECT_EQ(KeptGame::Decode(bytes), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    KeptGames, DamagedBytes,
    ::testing::Values(
        DamageCase{"nothing",
                   [](auto& b) {
                       b.clear();
                   }},
        DamageCase{"cut short by a byte",
                   [](auto& b) {
                       b.pop_back();
                   }},
        DamageCase{"cut in half",
                   [](auto& b) {
                       b.resize(b.size() / 2);
                   }},
        DamageCase{"cut short and sealed again",
                   [](auto& b) {
                       // Removes the two bytes just before the four checksum bytes and reseals, so
                       // the length or layout check must refuse it, not the hash.
                       b.erase(b.end() - 6, b.end() - 4);
                       b = Resealed(b);
                   }},
        DamageCase{"a byte more",
                   [](auto& b) {
                       // Not resealed: the last four bytes are now read as a different checksum.
                       b.push_back(0);
                   }},
        DamageCase{"a byte more and sealed again",
                   [](auto& b) {
                       // As the previous case, but the zero goes before the checksum and the hash
                       // is recomputed, leaving only the size to refuse it.
                       b.insert(b.end() - 4, 0);
                       b = Resealed(b);
                   }},
        DamageCase{"a bit turned",
                   [](auto& b) {
                       // Not resealed, so this case rests on the checksum alone catching one
                       // changed bit.
                       b[30] ^= 0x04;
                   }},
        DamageCase{"an older layout",
                   [](auto& b) {
                       // Resealed, so the refusal must come from byte 16's value; the newer layout
                       // case below sets 2 there.
                       b[16] = 0;
                       b = Resealed(b);
                   }},
        DamageCase{"a newer layout",
                   [](auto& b) {
                       b[16] = 2;
                       b = Resealed(b);
                   }},
        DamageCase{"another program's",
                   [](auto& b) {
                       b[0] = 'X';
                       b = Resealed(b);
                   }},
        DamageCase{"a saved game",
                   [](auto& b) {
                       // Bytes in the saved-game format, whole and well formed, must still not
                       // pass as a kept game.
                       const auto record = testing::RecordOf(3, {{{3, 2, 1}}}, 0, 0).Encode();
                       b.assign(record.begin(), record.end());
                   }}),
    testing::ByWhat());

// Unlike DamageCase, this changes the decoded game, and Encode then writes well-formed, sealed
// bytes.
struct EditCase {
    const char* what;
    std::function<void(KeptGame&)> edit;
};

class EditedByHand : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditedByHand, IsRefusedWhereTheGameCouldNotHaveBeen) {
    KeptGame kept = Played();
    GetParam().edit(kept);
    // Encoding after the edit gives a valid frame, so each refusal must come from Decode checking
    // that the game itself could exist.
    EXPECT_EQ(KeptGame::Decode(kept.Encode()), std::nullopt);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    KeptGames, EditedByHand,
    ::testing::Values(EditCase{"level 2",
                               [](KeptGame& k) {
                                   // Levels 3 and 9 both come back in this file; 2 and 10 lie just
                                   // outside them.
                                   k.position.level = 2;
                               }},
                      EditCase{"level 10",
                               [](KeptGame& k) {
                                   k.position.level = 10;
                               }},
                      EditCase{"a ring of the level on no pole",
                               [](KeptGame& k) {
                                   k.position.ringPoles[2] = 0;
                               }},
                      EditCase{"a ring on a pole the level lacks",
                               [](KeptGame& k) {
                                   k.position.ringPoles[1] = 4;
                               }},
                      EditCase{"a ring beyond the level",
                               [](KeptGame& k) {
                                   k.position.ringPoles[3] = 1;
                               }},
                      EditCase{"moves not a count",
                               [](KeptGame& k) {
                                   // moves is a floating value, so a whole count has to be
                                   // checked, not assumed.
                                   k.position.moves = 2.5;
                               }},
                      EditCase{"moves below nought",
                               [](KeptGame& k) {
                                   k.position.moves = -1;
                               }},
                      EditCase{"the clock not a number",
                               [](KeptGame& k) {
                                   k.position.elapsed = kNaN;
                               }},
                      EditCase{"the clock's text not a time",
                               [](KeptGame& k) {
                                   k.clockText = "soon";
                               }},
                      EditCase{"the clock's text empty",
                               [](KeptGame& k) {
                                   k.clockText.clear();
                               }},
                      EditCase{"a second of 1000 ms",
                               [](KeptGame& k) {
                                   // The milliseconds into the current second must stay below
                                   // 1000.
                                   k.clockMs = 1000;
                               }},
                      EditCase{"the history's place past its end",
                               [](KeptGame& k) {
                                   // The history holds two moves, so 2 is the furthest place; 3 is
                                   // past it.
                                   k.historyPlace = 3;
                               }},
                      EditCase{"a move the board does not show",
                               [](KeptGame& k) {
                                   // The board shows ring 1 on pole 3, so a made first move to
                                   // pole 2 cannot have led to it.
                                   k.history[0] = {1, 1, 2};
                               }},
                      EditCase{"a move onto a narrower ring",
                               [](KeptGame& k) {
                                   // One made move that, taken back from this board, would leave a
                                   // wider ring on a narrower one.
                                   k.position = Position::Of(3, {{{3}, {2}, {1}}});
                                   k.history = {{2, 3, 2}};
                                   k.historyPlace = 1;
                               }},
                      EditCase{"a move to redo that the rules refuse",
                               [](KeptGame& k) {
                                   // history[1] lies past historyPlace, so it is the move Redo
                                   // would make; Decode must check it against the rules too.
                                   k.history[1] = {3, 1, 2};
                               }},
                      EditCase{"a move from a pole to itself",
                               [](KeptGame& k) {
                                   k.history[1] = {2, 1, 1};
                               }},
                      EditCase{"the name prompt behind a board still in play",
                               [](KeptGame& k) {
                                   // The name and level-message stages need a finished board, and
                                   // Played's board is mid-level.
                                   k.stage = KeptGame::Stage::Name;
                               }},
                      EditCase{"the level's message behind a board still in play",
                               [](KeptGame& k) {
                                   k.stage = KeptGame::Stage::Told;
                               }},
                      EditCase{"a place earned with the solver's help",
                               [](KeptGame& k) {
                                   // A solved board with the solver's help, waiting at the place
                                   // stage: a helped finish may not earn a place.
                                   k.position = Position::Of(3, {{{}, {}, {3, 2, 1}}});
                                   k.position.solverHelped = true;
                                   k.history.clear();
                                   k.historyPlace = 0;
                                   k.stage = KeptGame::Stage::Place;
                               }},
                      EditCase{"level 3 played on past its end",
                               [](KeptGame& k) {
                                   // A solved level 3 board still in the Playing stage, though the
                                   // level's end would have moved on from it.
                                   k.position = Position::Of(3, {{{}, {}, {3, 2, 1}}});
                                   k.history.clear();
                                   k.historyPlace = 0;
                               }},
                      EditCase{"a typed name with half a letter",
                               [](KeptGame& k) {
                                   // 0xD800 is a lone surrogate, not a Unicode scalar value.
                                   k.lastTyped = std::u32string(1, char32_t{0xD800});
                               }},
                      EditCase{"a typed name with a letter past Unicode",
                               [](KeptGame& k) {
                                   // One past U+10FFFF, the last code point.
                                   k.lastTyped = std::u32string(1, char32_t{0x110000});
                               }}),
    testing::ByWhat());

// A game taken back up by a second game on the same HiScore.Dat, as a page opened again.
struct Resumed {
    // Opens a second game on the first's HiScore.Dat and takes the first's answerLater, so
    // questions wait as they did before.
    explicit Resumed(GameFixture& first, const KeptGame& kept) : f(first.HiScoreFile(), false) {
        f.desktop.answerLater = first.desktop.answerLater;
        f.desktop.now = first.desktop.now + 3'600'000; // an hour away
        // Goes through Encode and Decode so the game resumes from bytes, as a reopened page would.
        f.game.Form_Load(KeptGame::Decode(kept.Encode()));
    }
    GameFixture f;
};

TEST(KeptGames, ComeBackWithTheirBoardCountsClockAndUndo) {
    GameFixture first;
    first.Move(1, 3);
    first.desktop.now += 5300; // the clock counted five seconds, and 300 ms of the sixth
    // The tick at 5300 ms shows 5 seconds and leaves 300 ms toward the sixth.
    first.game.TimePassed();
    first.Move(1, 2);
    first.Move(3, 2);
    first.game.mnuUndo_Click();
    Resumed again(first, first.game.Kept());
    GameFixture& f = again.f;
    EXPECT_EQ(Snapshot(f.game), Snapshot(first.game));
    // Three moves and an undo give 4, shown in the "Moves = n" form a drop writes.
    EXPECT_EQ(f.game.stbStatusBar.Panels(1).Text, "Moves = 4") << "as after a drop";

    // The clock goes on from where it stood: its next second 700 ms on, not an hour's worth.
    f.desktop.now += 699;
    // 300 ms kept plus 699 ms is 999, so the clock still reads 5; the next 1 ms reaches 6.
    f.game.TimePassed();
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 5);
    f.desktop.now += 1;
    f.game.TimePassed();
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 6);

    // Undo takes back what the first game made, and Redo makes again what it took back.
    f.game.mnuRedo_Click();
    // Redo makes Move(3, 2) again, putting ring 1 on ring 2.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3}, {2, 1}, {}, {}}}));
    f.game.mnuUndo_Click();
    f.game.mnuUndo_Click();
    // Two undos take back the redone move and Move(1, 2).
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
    EXPECT_TRUE(f.game.CanRedo());
}

TEST(KeptGames, ComeBackBeforeTheFirstMoveAsALevelStarts) {
    GameFixture first;
    Resumed again(first, first.game.Kept());
    EXPECT_EQ(Snapshot(again.f.game), Snapshot(first.game));
    // Before the first move the panel reads "Moves 0", not "Moves = n", and the clock has not
    // started.
    EXPECT_EQ(again.f.game.stbStatusBar.Panels(1).Text, "Moves 0");
    EXPECT_FALSE(again.f.game.timElapsed.Enabled);
    EXPECT_FALSE(again.f.game.CanUndo());
}

// The level's end, kept at each of its questions: the question comes back, and the result goes
// in HiScore.Dat once, whenever the game was taken away.
struct EndCase {
    const char* what;
    // 0 to 2; the loop below answers the rest, so together the level's three questions are
    // answered once each.
    int answersBefore; // the questions answered before the game is kept
    const char* asked; // what the game that comes back asks first
};

class LevelsEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelsEnd, AsksItsWaitingQuestionAgainAndEntersTheResultOnce) {
    const EndCase& c = GetParam();
    GameFixture first;
    // Five moves already made; the two moves below bring the count to 7.
    first.LoadPosition(3, {{{1}, {}, {3, 2}}}, 5, 20);
    first.Move(1, 2); // a move in the level's history
    first.desktop.answerLater = true;
    // Solves the board with answerLater set, so the level's end waits on its first question.
    first.Move(2, 3);
    for (int i = 0; i < c.answersBefore; ++i) {
        Answer answer;
        answer.name = U"Łukasz";
        first.game.Answered(answer);
    }
    // Clears the first game's calls, so the checks below see only what the resumed game asks.
    first.desktop.TakeCalls();
    const auto scoresKept = ReadBytes(first.HiScoreFile());

    Resumed again(first, first.game.Kept());
    GameFixture& f = again.f;
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), scoresKept) << "coming back writes nothing";
    EXPECT_EQ(f.game.stbStatusBar.Panels(2).Text, first.game.stbStatusBar.Panels(2).Text)
        << "the fastest time as the level began";
    ASSERT_NE(f.game.Waiting(), nullptr);
    ASSERT_FALSE(f.desktop.calls.empty());
    // rfind at position 0 returns 0 only when the last call starts with the expected text.
    EXPECT_EQ(f.desktop.calls.back().rfind(c.asked, 0), 0u) << f.desktop.calls.back();
    // The rest of the level's end, answered as a player would.
    while (f.game.Waiting() != nullptr && f.game.Level() == 3) {
        Answer answer;
        answer.name = U"Łukasz";
        f.game.Answered(answer);
    }
    EXPECT_EQ(f.game.Level(), 4);
    int entered = 0;
    for (int k = 1; k <= 3; ++k) {
        entered += f.game.HiScores.Record(HiScoreTable::RecordNumber(3, k))
                       .Name.Str()
                       .starts_with("?ukasz ");
    }
    EXPECT_EQ(entered, 1);
    // 5 loaded moves plus the 2 made give 7.
    EXPECT_EQ(f.game.HiScores.Record(HiScoreTable::RecordNumber(3, 1)).Moves, 7);
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), testing::Encoded(f.game.HiScores));
}

INSTANTIATE_TEST_SUITE_P(
    KeptGames, LevelsEnd,
    ::testing::Values(EndCase{"the place's message", 0,
                              "MsgBox information: You score is good for FIRST place!"},
                      EndCase{"the name prompt", 1, "InputBox"},
                      EndCase{"the level's message", 2, "MsgBox information: Good, Next Level!"}),
    testing::ByWhat());

TEST(KeptGames, AtTheLastLevelsQuestionAskItAgain) {
    GameFixture first;
    first.LoadPosition(9, {{{}, {}, {1}, {9, 8, 7, 6, 5, 4, 3, 2}}});
    first.desktop.answerLater = true;
    first.game.SolveStep(); // the solver's move earns no place: the question comes at once
    ASSERT_NE(first.game.Waiting(), nullptr);
    Resumed again(first, first.game.Kept());
    GameFixture& f = again.f;
    ASSERT_NE(f.game.Waiting(), nullptr);
    // The last level asks its question at once, with no place message or name prompt first.
    EXPECT_EQ(f.desktop.calls.back(), "MsgBox yes/no: Very good you have made it!\r\nQuit?");
    Answer no;
    no.button = MsgResult::No;
    // Answering No keeps the game on level 9.
    f.game.Answered(no);
    // The last level stays on its board, and so it is kept, its last move to take back.
    const auto kept = KeptGame::Decode(f.game.Kept().Encode());
    ASSERT_TRUE(kept.has_value());
    // A solved last level may be kept in the Playing stage, unlike level 3 played on past its end
    // above.
    EXPECT_EQ(kept->stage, KeptGame::Stage::Playing);
    // Undo takes back the solver's move, putting ring 1 back on pole 3.
    f.game.mnuUndo_Click();
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{}, {}, {1}, {9, 8, 7, 6, 5, 4, 3, 2}}}));
}

} // namespace
} // namespace pylons
