// Saved games as the desktop game makes and reads them, for the browser game's test: the same
// game logic, its dialogs answered from the command line.
//
//   pylons_wim save FILE MOVES...   plays level 3 from its start (MOVES as "13" for a ring from
//                                   pole 1 to pole 3) and saves the game to FILE
//   pylons_wim load FILE            loads FILE
//
// Both print the board as a screen reader hears it and the three status panels, one to a line;
// a message the game shows is printed instead, as "message: " and its text.

#include "game/form/frm_main.h"
#include "game/player/desktop.h"
#include "game/player/player_input.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace pylons;

class Answers final : public ModalDesktop {
public:
    explicit Answers(fs::path file) : file_(std::move(file)) {}
    void Beep() override {}
    void ShellOpen(std::string_view) override {}
    void Announce(std::string_view) override {}

private:
    Answer Show(const MessageQuestion& message) override {
        std::printf("message: %s\n", message.text.c_str());
        return {};
    }
    Answer Show(const NameQuestion&) override { return {}; }
    Answer Show(const FileQuestion&) override {
        Answer answer;
        answer.file = file_;
        return answer;
    }
    Answer Show(const HiScoreWindow&) override { return {}; }
    Answer Show(const AboutWindow&) override { return {}; }

    fs::path file_;
};

} // namespace

int main(int argc, char* argv[]) {
    const std::string command = argc >= 3 ? argv[1] : "";
    if (command != "save" && command != "load") {
        std::fputs("usage: pylons_wim save FILE MOVES... | pylons_wim load FILE\n", stderr);
        return 2;
    }
    std::error_code error;
    const fs::path folder =
        fs::temp_directory_path() / ("pylons-wim-" + std::to_string(::getpid()));
    fs::create_directories(folder, error);
    int status = 0;
    {
        Answers desktop(fs::absolute(argv[2]));
        frmMain game(desktop, folder / "HiScore.Dat");
        PlayerInput input(game);
        game.Form_Load();
        if (command == "save") {
            for (int i = 3; i < argc; ++i) {
                const std::string move = argv[i];
                if (move.size() != 2) {
                    status = 2;
                    break;
                }
                input.Key(static_cast<GameKey>(move[0] - '0'));
                input.Key(static_cast<GameKey>(move[1] - '0'));
            }
            input.Run(Command::Save);
        } else {
            input.Run(Command::Load);
        }
        std::printf("%s\n", game.BoardDescription().c_str());
        for (const Panel& panel : game.stbStatusBar.panels) {
            std::printf("%s\n", panel.Text.c_str());
        }
    }
    fs::remove_all(folder, error);
    return status;
}
