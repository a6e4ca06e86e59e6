// Saved games in the browser. A game to save is written by the game into the page's own folder,
// then downloaded; a game to open is put there from the player's disk for the game to read and
// check. `call` runs one of the game's calls and draws what it answers.
'use strict';

function PylonsFiles(FS, folder, call) {
  FS.mkdir(folder);

  async function answer(question, chosen, reply) {
    if (!chosen) {
      call(reply, null, null);
      return;
    }
    if (question.mode === 'save') {
      const path = folder + '/' + chosen;
      call(reply, null, path);
      if (FS.analyzePath(path).exists) {
        const bytes = FS.readFile(path);
        FS.unlink(path);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
        link.download = chosen;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      }
      return;
    }
    // Only a saved game's first bytes are ever read: a huge file is not taken whole.
    const head = new Uint8Array(await chosen.slice(0, 4096).arrayBuffer());
    const path = folder + '/' + chosen.name.replace(/[\\/]/g, '_');
    FS.writeFile(path, head);
    call(reply, null, path);
    FS.unlink(path);
  }

  return {answer};
}
