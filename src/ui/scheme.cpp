/*
 * Turns the game's look::Palette into a QPalette and tells whether a palette is dark. QtPalette
 * starts from Qt's palette derived from the window colour, then sets the bevel shades, then every
 * listed role in all groups, then the disabled text roles. Order matters, since each later
 * setColor overrides an earlier one.
 */
#include "ui/scheme.h"

namespace pylons {
namespace {

QColor Colour(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

QPalette QtPalette(const look::Palette& look) {
    // Roles not set below keep what this constructor derives from the window colour.
    QPalette palette(Colour(look.window));
    // The shades of the frames' bevels, worked out from the window's colour as Qt's own style
    // works out its standard palette's: a sunken panel looks as it always has.
    const QColor window = Colour(look.window);
    palette.setColor(QPalette::All, QPalette::Light, window.lighter(150));
    // For a window value of 240, darker(130) gives about 185 (Mid), and lighter(110) of that about
    // 203 (Midlight); lighter(150) and darker(150) give Light and Dark.
    palette.setColor(QPalette::All, QPalette::Midlight, window.darker(130).lighter(110));
    palette.setColor(QPalette::All, QPalette::Mid, window.darker(130));
    palette.setColor(QPalette::All, QPalette::Dark, window.darker(150));
    const std::pair<QPalette::ColorRole, Rgb> roles[] = {
        {QPalette::Window, look.window},
        {QPalette::WindowText, look.text},
        {QPalette::Base, look.field},
        {QPalette::AlternateBase, look.band},
        {QPalette::Text, look.text},
        {QPalette::Button, look.window},
        {QPalette::ButtonText, look.text},
        {QPalette::Highlight, look.selected},
        {QPalette::HighlightedText, look.selectedText},
        {QPalette::ToolTipBase, look.hintBack},
        {QPalette::ToolTipText, look.hintText},
        {QPalette::PlaceholderText, look.dimText},
        {QPalette::Link, look.link},
        {QPalette::LinkVisited, look.link},
    };
    for (const auto& [role, rgb] : roles) {
        palette.setColor(QPalette::All, role, Colour(rgb));
    }
    // Set after the loop above, which writes every group, so the dimmed colour is not overwritten.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, Colour(look.dimText));
    }
    return palette;
}

// Compares HSL lightness; equal lightness counts as light.
bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

} // namespace pylons
