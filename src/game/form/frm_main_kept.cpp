// The game in progress kept by a frontend that may be taken away, and taken back up from it.

#include "game/form/frm_main.h"

#include "game/texts/texts.h"

namespace pylons {

KeptGame frmMain::Kept() const {
    KeptGame kept;
    kept.position = CurrentPosition();
    const Panel& clock = stbStatusBar.Panels(3);
    kept.clockText = clock.Text;
    kept.clockRuns = timElapsed.Enabled;
    kept.clockMs = MsIntoSecond();
    kept.dropped = dropped_;
    kept.aimedAt = optPaal.Selected();
    kept.fastest = fastestShown_;
    kept.stage = stage_;
    // A finished level's moves cannot be taken back while its questions wait, and the next
    // level starts without them; its finishing move is not among them. The last level keeps
    // them with its finishing move, for its board stays.
    if (stage_ == KeptGame::Stage::Playing || Level() == 9) {
        kept.history = history_.Moves();
        kept.historyPlace = history_.Place();
    }
    kept.lastName = LastHiScoreName;
    kept.lastTyped = lastTyped_;
    return kept;
}

void frmMain::Resume(const KeptGame& kept) {
    Handle([&] {
        Level(kept.position.level);
        StartLevel(Level());
        SetUpBoard(kept.position.Stacks());
        Moves(kept.position.moves);
        dropped_ = kept.dropped;
        for (int p = 1; p <= Position::PolesOf(Level()); ++p) {
            optPaal.SetValue(p, p == kept.aimedAt);
        }
        stbStatusBar.Panels(1).Text =
            dropped_ ? texts::MovesAfterDropPanel(Moves()) : texts::MovesAtStartPanel(Moves());
        fastestShown_ = kept.fastest;
        stbStatusBar.Panels(2).Text = texts::FastestPanel(fastestShown_);
        Panel& clock = stbStatusBar.Panels(3);
        clock.Tag = kept.position.elapsed;
        clock.Text = kept.clockText;
        // The clock goes on from the second it was kept in: the time away is not counted.
        timElapsed.Enabled = kept.clockRuns;
        if (kept.clockRuns) {
            StartClock(kept.clockMs);
        }
        solverHelped_ = kept.position.solverHelped;
        history_.Restore(kept.history, kept.historyPlace);
        LastHiScoreName = kept.lastName;
        lastTyped_ = kept.lastTyped;
        SayBoard();
        const int level = Level();
        switch (kept.stage) {
        case KeptGame::Stage::Playing:
            break;
        case KeptGame::Stage::Place:
            EnterHiScore([this, level] { TellFinished(level); });
            break;
        case KeptGame::Stage::Name:
            AskName([this, level] { TellFinished(level); });
            break;
        case KeptGame::Stage::Told:
            TellFinished(level);
            break;
        }
    });
}

} // namespace pylons
