'use strict';
createBare({}).then(() => {
  const box = document.createElement('div');
  box.style.width = '267px';
  box.style.height = '305px';
  box.style.background = '#f0f0f0';
  document.body.append(box);
  requestAnimationFrame(() => performance.mark('pylons-board'));
});
