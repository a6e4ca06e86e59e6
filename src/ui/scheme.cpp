#include "ui/scheme.h"

namespace pylons {
namespace {

QColor Colour(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace

QPalette QtPalette(const look::Palette& look) {
    QPalette palette(Colour(look.window));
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
        {QPalette::Mid, look.line},
        {QPalette::Dark, look.line},
        {QPalette::Shadow, look.line},
    };
    for (const auto& [role, rgb] : roles) {
        palette.setColor(QPalette::All, role, Colour(rgb));
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, Colour(look.dimText));
    }
    return palette;
}

bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

} // namespace pylons
