/*
 * Builds one shared, ordered catalogue from compact number ranges and answers queries on it. The
 * first MenuItems made fills mitd; later ones find it filled and leave it alone. Queries rebuild
 * the same keys that the filling used, so Key is what ties a menu and position to an entry.
 * Entries hold only sheet and picture names, and the sprites are looked up on request.
 */
#include "menus/MenuItems.h"

#include <cstdio>

namespace nursery {

OrderedItems MenuItems::mitd;

// Scans in order, so the first of two equal keys would win. The pointer goes into the vector and
// must not be kept across an Add or clear.
const MenuItemData* OrderedItems::Find(const std::string& key) const {
    for (auto& e : items_)
        if (e.first == key) return &e.second;
    return nullptr;
}

std::string MenuItems::Key(int menu, int position) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "M%02d_%02d", menu, position);
    return buf;
}

namespace {
void AddRange(int menu, int from, int to, const std::string& button, const std::string& atlas,
              const std::string& namePrefix, rt::Vec2 size, bool numberedButton) {
    for (int n = from; n <= to; ++n) {
        MenuItemData d;
        d.ButtonImgName = numberedButton ? button + std::to_string(n) : button;
        d.Atlas = atlas;
        d.Name = atlas.empty() && namePrefix.empty() ? "" : namePrefix + std::to_string(n);
        d.ImgeSize = size;
        MenuItems::mitd.Add(MenuItems::Key(menu, n), d);
    }
}
}  // namespace

MenuItems::MenuItems() {
    // Add does not check for duplicates, so a second filling would double what ReturmMenu gives
    // back.
    if (!mitd.empty()) return;
    AddRange(1, 1, 12, "", "diaper", "diaper_", {220, 140}, false);
    // With an empty prefix the picture name is the bare number, "1" to "9".
    AddRange(2, 1, 9, "", "Onesie", "", {372, 500}, false);
    AddRange(2, 10, 10, "", "diaper", "", {372, 500}, false);
    AddRange(3, 1, 3, "diaper-2/icon_socks_", "diaper", "socks_", {375, 140}, true);
    AddRange(3, 4, 10, "diaper-2/icon_socks_", "diaper-2", "socks_", {375, 140}, true);
    AddRange(4, 1, 3, "", "diaper-2", "bib_", {200, 200}, false);
    AddRange(4, 4, 9, "", "diaper", "bib_", {200, 200}, false);
    // placeholders: keys only
    for (auto [menu, count] : {std::pair{5, 8}, std::pair{6, 16}, std::pair{7, 5}})
        for (int n = 1; n <= count; ++n) mitd.Add(Key(menu, n), MenuItemData{});
}

OrderedItems MenuItems::ReturmMenu(int menu) const {
    OrderedItems out;
    std::string prefix = Key(menu, 0).substr(0, 4);  // "M03_"
    for (auto& [k, d] : mitd)
        if (k.compare(0, prefix.size(), prefix) == 0) out.Add(k, d);
    return out;
}

void MenuItems::ReturnMenuImages(int menu, std::vector<rt::SpriteRef>& images,
                                 int images_length) const {
    images.assign(size_t(std::max(images_length, 0)), nullptr);
    std::vector<std::string> sheets, names;
    std::string marker;
    for (int p = 1; p <= images_length; ++p) {
        const MenuItemData* d = mitd.Find(Key(menu, p));
        MenuItemData empty;
        if (!d) d = &empty;
        // The ^ and ; mark whole names: in menu 4, "diaper" must not count as seen because
        // "diaper-2" came before it.
        std::string token = "^" + d->Atlas + ";";
        if (marker.find(token) == std::string::npos) {
            marker += token;
            sheets.push_back(d->Atlas);
        }
        // Pushed for missing entries too, so names[k] stays in step with slot k.
        names.push_back(d->Name);
    }
    for (auto& sheet : sheets) {
        for (rt::SpriteRef s : rt::SpriteLibrary::Get().LoadAll("MenuItems/" + sheet)) {
            if (!s) continue;
            // Matches by picture name alone, so names must be unique across the sheets of one
            // request.
            for (size_t k = 0; k < names.size(); ++k)
                if (s->name == names[k]) images[k] = s;
        }
    }
}

}  // namespace nursery
