// HiScore.Dat, and the game in progress kept beside it, in the browser's storage (IndexedDB,
// through emscripten's IDBFS): the game reads and writes them through its own file code in the
// folder mounted here, and the page makes what it wrote lasting. Every tab of the game keeps its
// results: the read, merge and write of a result is one step under a lock all tabs share (the Web
// Locks API), and a tab that stored a result tells the others, which read the file again, so
// that a level's end is ranked against the results of every tab.
'use strict';

const PylonsScores = (FS, folder) => {
  const LOCK = 'pylons-HiScore.Dat';
  const others = 'BroadcastChannel' in window ? new BroadcastChannel(LOCK) : null;
  // Scores the page could not read from the storage are never written over there: a failed read
  // leaves the game with its defaults for this visit, and the player's stored results as they are.
  let read = false;
  let inStep = false; // the game may write the file now, in a step under the lock
  let toKeep = false; // and did
  let stamped = 0; // the last time given to a file written

  FS.mkdir(folder);
  FS.mount(FS.filesystems.IDBFS, {}, folder);

  // Reads the folder from the storage (true) or stores it there (false); gives the storage's
  // error, or null.
  const sync = (populate) => new Promise((resolve) => {
    FS.syncfs(populate, (error) => resolve(error || null));
  });
  // Stores one file of the folder as it stands, or its removal, in a transaction of its own.
  const storeOne = (path) => {
    const idbfs = FS.filesystems.IDBFS;
    idbfs.getDB(folder, (error, db) => {
      if (error) {
        return;
      }
      try {
        const transaction = db.transaction([idbfs.DB_STORE_NAME], 'readwrite');
        const files = transaction.objectStore(idbfs.DB_STORE_NAME);
        idbfs.loadLocalEntry(path, (missing, entry) => {
          if (missing) {
            idbfs.removeRemoteEntry(files, path, () => {});
          } else {
            idbfs.storeRemoteEntry(files, path, entry, () => {});
          }
        });
        // Committed now, not once the page has run again: a page frozen or crashed the moment
        // after still has it stored.
        if (transaction.commit) {
          transaction.commit();
        }
      } catch (failed) {
        // A storage that takes nothing now keeps what it holds.
      }
    });
  };
  const locked = (run) => (navigator.locks ? navigator.locks.request(LOCK, run) : run());

  // Reads the file as the other tabs left it, lets the game read, merge and write it, and makes
  // what it wrote lasting: one step for all tabs of the game at once.
  function withScores(step) {
    return locked(async () => {
      const unread = await sync(true);
      // Storage that answers again has handed over the stored scores: from now on the page
      // stores what the game writes, the game it keeps too.
      read = read || !unread;
      inStep = true;
      try {
        await step();
      } finally {
        inStep = false;
      }
      if (toKeep) {
        toKeep = false;
        if (!unread && !(await sync(false)) && others) {
          others.postMessage('stored');
        }
      }
    });
  }
  if (others) {
    others.onmessage = () => withScores(() => {});
  }

  return {
    // The browser opens the storage while the game loads; the file itself is read once the
    // module's memory is there (before that, a file read has nowhere to go).
    open() {
      FS.filesystems.IDBFS.getDB(folder, () => {});
    },
    // Reading alone takes no lock: the storage hands over the folder as one tab last wrote it
    // whole.
    async read() {
      read = !(await sync(true));
    },
    withScores,
    // Whether the game is in a step, where what it writes is stored at the step's end.
    stepping: () => inStep,
    // The game wrote a file of the folder. Within a step it is stored at the step's end, with
    // the step's HiScore.Dat in one transaction: a result and the game kept after it are
    // stored together or not at all. Outside one, HiScore.Dat (which the game made afresh at its
    // start) is stored under the lock; the game kept (`path`) is stored alone, at once, with no
    // lock (the newest kept wins), and never carries an old HiScore.Dat of this tab's along.
    // The step's store takes a file whose time differs from the time it holds: a file written
    // twice in one millisecond is given a later time of its own.
    written(path) {
      if (inStep) {
        if (path) {
          stamped = Math.max(Date.now(), stamped + 1);
          try {
            FS.utime(path, stamped, stamped);
          } catch (error) {
            // A file the game has just removed has no time to give.
          }
        }
        toKeep = true;
      } else if (read && path) {
        storeOne(path);
      } else if (read) {
        locked(() => sync(false));
      }
    },
  };
};
