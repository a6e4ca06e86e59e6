#pragma once

#include "game/form/controls.h"
#include "storage/code_page.h"
#include "storage/hiscore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pylons {

enum class MsgStyle { Information, Critical, YesNo }; // YesNo carries the information icon
enum class MsgResult { Ok, Yes, No };

// What the game asks the player, one question at a time. Texts are single-byte Windows-1252,
// like the game's own; every message box has the title "Pylons".
struct MessageQuestion {
    std::string text; // two lines are joined by "\r\n"
    MsgStyle style;
};
struct NameQuestion {
    std::string prompt;
    std::string title;
    std::u32string offered; // the name last typed, exactly as it was typed
};
struct FileQuestion {
    FileDialogMode mode;
    FileDialog settings; // cdbFilePic: title, filter, extension, rules and the last name
};
// The small windows: the game waits until the player closes them.
struct HiScoreWindow {
    HiScoreTable scores;
};
struct AboutWindow {};
using Question =
    std::variant<MessageQuestion, NameQuestion, FileQuestion, HiScoreWindow, AboutWindow>;

// The player's answer to a question; only the part that belongs to its kind counts.
struct Answer {
    MsgResult button = MsgResult::Ok;          // a message
    std::optional<std::u32string> name;        // the name prompt; nothing when cancelled
    std::optional<std::filesystem::path> file; // the file dialog; nothing when cancelled
};

// Everything the game asks of the desktop.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Puts a question to the player. A desktop whose dialogs are modal answers it before it
    // returns; one that cannot wait (a web page) returns nothing and hands the answer to
    // PlayerInput::Answer when the player gives it. The game carries on from the answer itself.
    virtual std::optional<Answer> Ask(const Question& question) = 0;
    // "Opens" a web address or a mailto: address; a failure is not reported.
    virtual void ShellOpen(std::string_view target) = 0;
    // A beep, and what just happened told to a player who cannot see the board (a move, a
    // refused drop, a lifted ring, a finished level, a hint, a level's board), in the order they
    // happen. A frontend gets both in PlayerInput's frames, drawn before any dialog opens.
    virtual void Beep() {}
    virtual void Announce(std::string_view /*words*/) {}
    // A steady count of milliseconds, for the clock, the hint and Solve: the game counts the
    // time that passed, however seldom the frontend's timer wakes it.
    // The single-byte code page that names and times are written in: the code page of the
    // language the game speaks, where the system has no single-byte code page of its own.
    virtual CodePage FilesCodePage();
    virtual std::int64_t Milliseconds() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

protected:
    Desktop() = default;
    Desktop(const Desktop&) = default;
    Desktop& operator=(const Desktop&) = default;
};

// A desktop whose dialogs are modal (Qt's, Windows' own): every question is shown and answered
// before Ask returns, the window behind it first drawn as the game stands.
class ModalDesktop : public Desktop {
public:
    // Runs before a dialog opens, so that the window behind it shows the board as it is now (a
    // finishing move asks its questions before the frontend would draw the drop).
    void BeforeDialogs(std::function<void()> show) { beforeDialog_ = std::move(show); }
    // The time the game counts, from another clock than the system's: for checks that move it
    // by hand, to see a gliding ring half way.
    void SetClock(std::function<std::int64_t()> now) { clock_ = std::move(now); }
    std::int64_t Milliseconds() override { return clock_ ? clock_() : Desktop::Milliseconds(); }

    std::optional<Answer> Ask(const Question& question) final {
        if (beforeDialog_) {
            beforeDialog_();
        }
        return std::visit([this](const auto& asked) { return Show(asked); }, question);
    }

protected:
    virtual Answer Show(const MessageQuestion& message) = 0;
    virtual Answer Show(const NameQuestion& name) = 0;
    virtual Answer Show(const FileQuestion& file) = 0;
    virtual Answer Show(const HiScoreWindow& window) = 0;
    virtual Answer Show(const AboutWindow& window) = 0;

private:
    std::function<void()> beforeDialog_;
    std::function<std::int64_t()> clock_;
};

} // namespace pylons
