// Key scripts as the headless mode reads them (one byte per getch code), the
// same ones the native end-to-end tests type: tests/golden_screens_test.cpp
// and tests/window_e2e.sh.
export const kEnter = '\r';
export const kBackspace = '\b';
export const kEsc = '\x1b';
export const enter = (answer) => answer + kEnter;
export const right = (count = 1) => '\0M'.repeat(count);
export const left = (count = 1) => '\0K'.repeat(count);

// A file-name field answered with `name` (more Backspaces than it holds).
export const nameField = (name) => kBackspace.repeat(20) + name + kEnter;
export const saveAs = (name, answer = '') =>
  enter('1') + enter('2') + nameField(name) + (answer ? enter(answer) : '') + enter('0');
export const loadFrom = (name) => enter('1') + enter('1') + nameField(name) + enter('0');

// tests/golden_screens_test.cpp: a road, a ladder, a bridge (first move 1)
// and a wall on row 1; the hero and a MIRA (1, 12, 300) above them, and a
// move up that wraps to row 6.
export const kRoundEdits =
  enter('2') + enter('1') + '2' + right(1) + '0' + '6' + right(4) + '0' + '6' + right(2) +
  '0' + enter('1') + '6' + right(1) + '0' + kEnter + enter('2') + '6' + right(1) + '0' +
  enter('1') + '6' + right(2) + '0' + enter('1') + enter('12') + enter('300') + '8';

// With the page's title as the window's title bar would show it.
export const kGoldenScreens = [
  { name: 'title_main_menu', keys: '', title: /^roundedit - round\.1 - main menu$/ },
  {
    name: 'background_editor_entry',
    keys: enter('2') + enter('1'),
    title: /^roundedit - round\.1 - .+ - slot 0 .* - row 0, column 0: /,
  },
  { name: 'both_editors_at_work', keys: kRoundEdits },
  {
    name: 'save_replace_question',
    keys: kRoundEdits + kEnter + enter('0') + enter('1') + enter('2') + kEnter + enter('0') +
      enter('1') + enter('2') + kEnter,
  },
];

// tests/window_e2e.sh: both editors, tiles and items placed with the
// keypad, their questions answered, up to the save's file-name field.
export const kWindowSessionToSavePrompt =
  // Background editor: a road, another, a bridge moving right, a ladder, a
  // wall, the frame through the wrap, a road on row 6, a deletion, slot 11.
  enter('2') + enter('1') +
  right() + '0' + '60' + '6' + right(6) + '0' + enter('1') + '2' + left(2) + '0' +
  '6' + right(3) + '0' + '44444' + '88' + right() + '0' + '6.' + left(12) + '0' + kEnter +
  // Item editor: the hero, a MIRA (left, speed 12, energy 300), a BOX, a FIRE.
  enter('2') + right() + '0' + enter('1') + '6' + right(2) + '0' + enter('0') + enter('12') +
  enter('300') + '2' + left(4) + '0' + enter('5') + enter('3') + '6' + left(2) + '0' +
  enter('29') + enter('7') + '4' + '88.' + kEnter +
  // The main menu, the file menu's save, which offers "round.1".
  enter('0') + enter('1') + enter('2');
export const kWindowSessionAfterSavePrompt = kEnter + enter('0') + enter('0') + enter('0');
export const kQuit = enter('0') + enter('0');
