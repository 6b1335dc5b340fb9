// The lake editor's pop-up boxes: a framed box over the screen that gives back the cells
// under it when it closes. One box is open at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/crt.h"

namespace mirelund {

// Room for the cells of the largest box the editor opens (33 columns by 20 rows).
constexpr std::size_t kPopupSaveAreaSize = 33 * 20 * 2;

struct PopupState {
  std::array<std::uint8_t, kPopupSaveAreaSize> popupSaveArea{};
  std::uint8_t savedTextAttribute = kDefaultAttribute;
};

constexpr std::uint8_t kPopupTitleAttribute = Attribute(colour::kLightGrey, colour::kBlack);
constexpr std::uint8_t kPopupFrameAttribute = Attribute(colour::kDarkGrey, colour::kLightGrey);
constexpr std::uint8_t kPopupTextAttribute = Attribute(colour::kLightGreen, colour::kBlack);

// Opens a box on the outer rectangle given in 1-based screen columns and rows and writes
// the text inside it from its second line; a CR LF pair in the text starts a new line.
// A box larger than the save area is refused (std::invalid_argument): its cells could not
// be given back.
void OpenPopup(Crt& crt, PopupState& state, int left, int top, int right, int bottom, std::string_view text);
// Closes the open box: the cells under it come back, the window is the whole screen again
// and the text attribute is the one in force when the box opened.
void ClosePopup(Crt& crt, PopupState& state);

}  // namespace mirelund
