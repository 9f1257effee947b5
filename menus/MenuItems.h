// The catalogue of wearable items (diapers, onesies, socks, bibs and placeholders) grouped in
// numbered menus under keys "M01_01".."M07_05"; process-wide, filled once, in key order.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "menus/MenuItemData.h"
#include "runtime/render/Sprite.h"

namespace nursery {

// A map that keeps the order in which keys were added.
class OrderedItems {
  public:
    using Entry = std::pair<std::string, MenuItemData>;
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void Add(std::string key, MenuItemData d) { items_.emplace_back(std::move(key), std::move(d)); }
    const MenuItemData* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }
    void clear() { items_.clear(); }
    std::vector<Entry>::const_iterator begin() const { return items_.begin(); }
    std::vector<Entry>::const_iterator end() const { return items_.end(); }
    const Entry& operator[](size_t i) const { return items_[i]; }

  private:
    std::vector<Entry> items_;
};

class MenuItems {
  public:
    static OrderedItems mitd;  // the catalogue

    MenuItems();  // fills the catalogue when it is empty

    static std::string Key(int menu, int position);  // "M02_03"
    OrderedItems ReturmMenu(int menu) const;
    // images becomes images_length slots, slot k the picture of entry k+1 of the menu (or null).
    void ReturnMenuImages(int menu, std::vector<rt::SpriteRef>& images, int images_length) const;
};

}  // namespace nursery
