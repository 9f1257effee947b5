// One entry of the wearable-item catalogue: the picture sheet and picture of the item, the
// menu button's own picture when it differs, and the size of the item while it is dragged.
#pragma once
#include <string>

#include "runtime/core/Math.h"

namespace nursery {

class MenuItemData {
  public:
    std::string ButtonImgName;  // "sheet/picture" shown on the menu button, or ""
    std::string Atlas;          // sheet below "MenuItems/"
    std::string Name;           // picture in that sheet
    rt::Vec2 ImgeSize{20, 20};  // canvas units while dragged
};

}  // namespace nursery
