// Screen pixels, as tests/window_pointer.sh clicks them: the menu answers'
// text, the cells' tile lines, the palette's slots; and the page's point at
// one of them on the canvas.
export const kMainMenu = '1.file 2.edit 0.quit';
export const kFileMenu = '1.load background 2.save background 0.quit';
export const kEditMenu = '1.background 2.item 0.quit';
export const kQuitQuestion = 'Are you sure? 0.Yes 1.No';
export const answerPoint = (prompt, answer) => [16 + 8 * prompt.indexOf(answer) + 3, 8];
export const cellPoint = (row, column) => [16 + 32 * column + 16, 18 + 56 * row + 4];
export const slotPoint = (slot) => [32 * slot + 16, 384];

// What the program takes as the answer or the cell: [left, top, right, bottom).
export const answerBox = (prompt, answer) => {
  const left = 16 + 8 * prompt.indexOf(answer);
  return [left, 5, left + 8 * answer.length, 13];
};
export const cellBox = (row, column) => [16 + 32 * column, 18 + 56 * row - 32, 48 + 32 * column,
                                         18 + 56 * row + 24];

// The page's point (CSS pixels) at the middle of a screen pixel.
export async function pagePoint(page, [x, y]) {
  const box = await page.locator('#screen').boundingBox();
  return [box.x + (x + 0.5) * box.width / 640, box.y + (y + 0.5) * box.height / 400];
}
