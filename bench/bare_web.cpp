// The bare page the browser game is measured against: a program built the same way (emscripten,
// the same options), which does nothing; its page (bare_web/start.js) draws one rectangle of the
// game's window size once it has started, and marks that it has.

int main() {
    return 0;
}
