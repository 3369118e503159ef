// The page's dialogs and hand-overs: the question before a game in
// progress is thrown away, where the focus goes after a button, copying to
// the clipboard and saving a file.
import { $ } from './view.js';

// After a button that changes the game, focus goes to the move box, ready
// for your move; on a touch screen to the board, so that no keyboard opens.
export function focusAfter() {
  if (matchMedia('(pointer: coarse)').matches) $('board').focus();
  else $('move-input').focus();
}

// Asks `question` with the confirm dialog; `then` runs if the answer is
// to go on.
export function confirm(question, then) {
  const dialog = $('confirm');
  $('confirm-text').textContent = question;
  // The answer acts at once, not at the dialog's later "close" event.
  $('confirm-discard').onclick = (event) => {
    event.preventDefault();
    dialog.close('discard');
    then();
  };
  dialog.onclose = () => {
    if (dialog.returnValue !== 'discard') focusAfter();
  };
  dialog.returnValue = '';
  dialog.showModal();
  $('confirm-keep').focus();
}

// Copies, or failing that selects the text for the user to copy; `notice`
// says so.
export async function copy(text, button, field, notice) {
  try {
    await navigator.clipboard.writeText(text);
    button.textContent = 'Copied';
    setTimeout(() => { button.textContent = 'Copy'; }, 1500);
  } catch (error) {
    if (field.select) {
      field.select();
    } else {
      const range = document.createRange();
      range.selectNodeContents(field);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    }
    notice('Copying was refused here; the text is selected for you to copy.');
  }
}

export function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
