#pragma once

namespace pylons {

// What the player can choose from the main window's menus, or by their shortcuts; each is one
// call of PlayerInput::Run. The menus' captions and keys are texts::Menus().
enum class Command {
    Save,
    Load,
    HiScore,
    Quit,
    Undo,
    Redo,
    Restart,
    Hint,
    Solve,
    HowToPlay,
    Web,
    About
};
inline constexpr int kCommands = 12;

} // namespace pylons
