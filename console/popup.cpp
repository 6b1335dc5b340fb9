/*
 * Draws a framed pop-up box over part of the screen and later puts back the cells it covered.
 * OpenPopup narrows the window to the box and saves its cells in state.popupSaveArea before
 * drawing; ClosePopup must then be called with the same state to restore them, the full-screen
 * window and the saved text attribute.
 */
#include "console/popup.h"

#include <stdexcept>

#include "console/screen_window.h"

namespace mirelund {

void OpenPopup(Crt& crt, PopupState& state, int left, int top, int right, int bottom, std::string_view text) {
  if (!Crt::IsScreenRectangle(left, top, right, bottom)) {
    throw std::invalid_argument("pop-up box outside the screen");
  }
  // The save area holds two bytes per cell, so a 10 by 5 box needs 100 bytes.
  if (static_cast<std::size_t>((right - left + 1) * (bottom - top + 1) * 2) > state.popupSaveArea.size()) {
    throw std::invalid_argument("pop-up box larger than its save area");
  }
  crt.Window(left, top, right, bottom);
  SaveWindowArea(crt, state.popupSaveArea);
  DrawFrame(crt, "", kDoubleTopFrame, kPopupTitleAttribute, kPopupFrameAttribute);
  state.savedTextAttribute = crt.TextAttribute();
  crt.SetTextAttribute(kPopupTextAttribute);
  crt.ClrScr();
  crt.GotoXY(1, 2);
  crt.Write(text);
}

void ClosePopup(Crt& crt, PopupState& state) {
  ExpandWindow(crt);
  RestoreWindowArea(crt, state.popupSaveArea);
  crt.Window(1, 1, kScreenColumns, kScreenRows);
  crt.SetTextAttribute(state.savedTextAttribute);
}

}  // namespace mirelund
