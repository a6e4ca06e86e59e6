#pragma once

#include "game/player/desktop.h"
#include "storage/utf8.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pylons::testing {

// A desktop that writes down every call, in order, and answers from a script: message boxes
// with Yes/No take the next answer (No when none is left), name prompts the next name (a cancel,
// the empty text, when none is left), file dialogs the next file (a cancel when none is left).
// With `answerLater` it answers nothing at once, as a web page cannot: the test answers the
// game's question itself. Its clock stands still until the test moves `now`.
class FakeDesktop final : public Desktop {
public:
    std::vector<std::string> calls;
    std::deque<MsgResult> answers;
    std::deque<std::string> names; // as the player types them, in UTF-8
    std::deque<std::optional<std::filesystem::path>> files;
    bool answerLater = false;
    // The system's single-byte code page, where it has one (as Windows has).
    std::optional<CodePage> codePage;
    std::int64_t now = 1'000'000;
    // Runs at every call, after it is written down: a test looks at the game at that moment.
    std::function<void(const std::string&)> observer;
    // The tables the high-score window was given, in order: what the player saw in it.
    std::vector<HiScoreTable> hiScoreWindows;

    std::optional<Answer> Ask(const Question& question) override {
        if (const auto* window = std::get_if<HiScoreWindow>(&question)) {
            hiScoreWindows.push_back(window->scores);
        }
        Record(Describe(question));
        if (answerLater) {
            return std::nullopt;
        }
        return ScriptedAnswer(question);
    }
    // The answer the script gives to a question, as the player would give it.
    Answer ScriptedAnswer(const Question& question) {
        Answer answer;
        if (const auto* message = std::get_if<MessageQuestion>(&question)) {
            answer.button =
                message->style == MsgStyle::YesNo ? Next(answers, MsgResult::No) : MsgResult::Ok;
        } else if (std::holds_alternative<NameQuestion>(question)) {
            if (!names.empty()) {
                answer.name = Utf8Letters(Next(names, std::string()));
            }
        } else if (std::holds_alternative<FileQuestion>(question)) {
            answer.file = Next(files, std::optional<std::filesystem::path>());
        }
        return answer;
    }
    // A question as the calls write it down: "MsgBox information: Good, Next Level!".
    static std::string Describe(const Question& question) {
        if (const auto* message = std::get_if<MessageQuestion>(&question)) {
            static const char* const kStyles[] = {"information", "critical", "yes/no"};
            return "MsgBox " + std::string(kStyles[static_cast<int>(message->style)]) + ": " +
                   message->text;
        }
        if (const auto* name = std::get_if<NameQuestion>(&question)) {
            return "InputBox " + name->title + ": " + name->prompt + " [" +
                   EncodeUtf8(name->offered) + "]";
        }
        if (const auto* file = std::get_if<FileQuestion>(&question)) {
            return std::string(file->mode == FileDialogMode::Save ? "Save" : "Open") + " dialog [" +
                   file->settings.FileName.string() + "]";
        }
        if (std::holds_alternative<HiScoreWindow>(question)) {
            return "frmHiscore";
        }
        return "frmAbout";
    }
    CodePage FilesCodePage() override { return codePage ? *codePage : Desktop::FilesCodePage(); }
    void Beep() override { Record("Beep"); }
    void ShellOpen(std::string_view target) override { Record("ShellOpen " + std::string(target)); }
    // Announcements are kept apart from the calls: a screen reader hears them beside the game.
    std::vector<std::string> said;
    void Announce(std::string_view words) override { said.emplace_back(words); }
    std::int64_t Milliseconds() override { return now; }

    // The calls since the last time this was asked.
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    void Record(std::string call) {
        calls.push_back(std::move(call));
        if (observer) {
            observer(calls.back());
        }
    }
    template <typename T> static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            return fallback;
        }
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

} // namespace pylons::testing
