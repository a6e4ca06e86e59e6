// The bare page the browser game is measured against: built the same way (emscripten, the same
// options), it draws one rectangle of the game's window size and marks that it has.

#include <emscripten.h>

int main() {
    EM_ASM({
        const box = document.createElement('div');
        box.style.width = '267px';
        box.style.height = '305px';
        box.style.background = '#f0f0f0';
        document.body.append(box);
        requestAnimationFrame(() = > performance.mark('pylons-board'));
    });
    return 0;
}
