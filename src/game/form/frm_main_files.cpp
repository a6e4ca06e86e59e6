// Saving the game in progress to a file of the player's, and loading it again.

#include "game/form/frm_main.h"

#include "game/texts/number_text.h"
#include "game/texts/texts.h"
#include "storage/bytes.h"
#include "storage/file_io.h"

#include <set>

namespace pylons {

void frmMain::Save() {
    Handle([&] {
        Ask(FileQuestion{FileDialogMode::Save, cdbFilePic},
            [this](const Answer& answer) { SaveTo(answer.file); });
    });
}

void frmMain::SaveTo(const std::optional<std::filesystem::path>& chosen) {
    if (!chosen) {
        return;
    }
    cdbFilePic.FileName = *chosen;
    SaveGameRecord record;
    record.Level = Level();
    Paal1->GeefRingen(record.PaalRingen[0]);
    Paal2->GeefRingen(record.PaalRingen[1]);
    Paal3->GeefRingen(record.PaalRingen[2]);
    Paal4->GeefRingen(record.PaalRingen[3]);
    record.Moves = Moves();
    record.Elapsed = stbStatusBar.Panels(3).Tag;
    if (!WriteWholeFile(*chosen, record.Encode())) {
        Ask(MessageQuestion{std::string(texts::kNotSaved), MsgStyle::Critical},
            [](const Answer&) {});
    }
}

bool frmMain::IsPlayable(const SaveGameRecord& record) const {
    if (record.Level < 3 || record.Level > 9 || !IsCountable(record.Moves) ||
        !IsCountable(record.Elapsed)) {
        return false;
    }
    std::set<int> seen;
    for (std::size_t pole = 0; pole < record.PaalRingen.size(); ++pole) {
        // A ring on a pole that the level does not show could never be reached again.
        const bool inPlay = static_cast<int>(pole) < Position::PolesOf(record.Level);
        for (const std::uint8_t ring : record.PaalRingen[pole]) {
            if (ring != 0 && (!inPlay || ring > record.Level || !seen.insert(ring).second)) {
                return false;
            }
        }
    }
    return true;
}

void frmMain::Load() {
    Handle([&] {
        Ask(FileQuestion{FileDialogMode::Open, cdbFilePic},
            [this](const Answer& answer) { LoadFrom(answer.file); });
    });
}

void frmMain::LoadFile(const std::filesystem::path& file) {
    Handle([&] { LoadFrom(file); });
}

void frmMain::LoadFrom(const std::optional<std::filesystem::path>& chosen) {
    if (!chosen) {
        return;
    }
    cdbFilePic.FileName = *chosen;
    const FileHead file = ReadFileHead(*chosen, SaveGameRecord::kBytes);
    if (file.status != ReadStatus::Read) {
        Ask(MessageQuestion{std::string(texts::kNotLoaded), MsgStyle::Critical},
            [](const Answer&) {});
        return;
    }
    // Everything is checked before anything changes, so a bad file leaves the game as it was.
    const auto record = SaveGameRecord::Decode(file.bytes);
    if (!record || !IsPlayable(*record)) {
        Ask(MessageQuestion{std::string(texts::kNotASaveGame), MsgStyle::Critical},
            [](const Answer&) {});
        return;
    }
    Level(record->Level);
    StartLevel(Level());
    PoleStacks stacks;
    for (std::size_t p = 0; p < stacks.size(); ++p) {
        for (const std::uint8_t ring : record->PaalRingen[p]) {
            if (ring != 0) {
                stacks[p].push_back(ring);
            }
        }
    }
    SetUpBoard(stacks);
    Moves(record->Moves);
    Panel& clock = stbStatusBar.Panels(3);
    clock.Tag = record->Elapsed;
    stbStatusBar.Panels(1).Text = texts::MovesAtStartPanel(Moves());
    clock.Text = TimeText(clock.Tag + 1);
    SayBoard();
}

void frmMain::SetUpBoard(const PoleStacks& stacks) {
    // Rebuilding a position is no move: a finished tower simply stands on its goal pole.
    position_ = Position::Of(Level(), stacks);
    for (int p = 4; p >= 1; --p) {
        for (const int ring : stacks[static_cast<std::size_t>(p - 1)]) {
            PaalPtr(p)->AddRing(RingObject(ring));
        }
    }
    SettleRings();
}

void frmMain::SettleRings() {
    // Rings taken from inside the starting tower leave gaps and fixed rings behind; put every
    // picture at its slot, with only the top ring of each pole free to be picked up.
    for (int p = 1; p <= 4; ++p) {
        const PaalBase& pole = PaalNr(p);
        const auto& stack = pole.Ringen();
        for (std::size_t k = 1; k <= stack.size(); ++k) {
            PictureBox& picture = stack[k - 1]->RingShape();
            picture.Left = pole.CentreX() - picture.Width / 2.0;
            picture.Top = PaalBase::SlotTop(k);
            picture.DragMode = k == stack.size() ? 1 : 0;
        }
    }
}

} // namespace pylons
