#include "minigames/Minigame6.h"

#include <string>

#include "dragdrop/MoveToy.h"
#include "guidance/Tutorial.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"

namespace nursery {
RT_REGISTER(Minigame6);

int Minigame6::CompletedActionNo = 0;

namespace {
rt::GameObject* ParentOf(const rt::Handle<rt::Image>& h) {
    auto* img = h.Get();
    return img ? img->gameObject()->Parent() : nullptr;
}
}  // namespace

void Minigame6::Start() { StartCoroutine(StartSeq(), "StartSeq"); }

const std::vector<rt::Handle<rt::GameObject>>& Minigame6::Shelf(int shelf) const {
    return shelf == 1 ? Shelf1Positions : shelf == 2 ? Shelf2Positions : Shelf3Positions;
}

void Minigame6::DealKinds() {
    const int n = int(toysSprites.size());
    if (n < 3) {
        // three different kinds cannot be drawn: deal what there is instead of drawing forever
        rt::Log("Minigame6: toysSprites holds " + std::to_string(n) +
                " pictures, three different ones are needed");
        toyImgA = 0;
        toyImgB = n > 1 ? 1 : 0;
        toyImgC = n > 2 ? 2 : 0;
        return;
    }
    toyImgA = rt::Random::Range(0, n);
    do toyImgB = rt::Random::Range(0, n);
    while (toyImgB == toyImgA);
    do toyImgC = rt::Random::Range(0, n);
    while (toyImgC == toyImgA || toyImgC == toyImgB);
}

rt::Routine Minigame6::StartSeq() {
    // 1. shuffle the start places: 100 exchanges (i and j may be equal)
    const int places = int(StartPositions.size());
    if (places > 0) {
        for (int k = 0; k < 100; ++k) {
            int i = rt::Random::Range(0, places);
            auto kept = StartPositions[size_t(i)];
            int j = rt::Random::Range(0, places);
            StartPositions[size_t(i)] = StartPositions[size_t(j)];
            StartPositions[size_t(j)] = kept;
        }
    }
    // 2. three different kinds for the three shelves
    DealKinds();
    const int kinds[3] = {toyImgA, toyImgB, toyImgC};
    auto sprite = [&](int shelf) -> rt::SpriteRef {
        int k = kinds[shelf - 1];
        return k >= 0 && k < int(toysSprites.size()) ? toysSprites[size_t(k)] : nullptr;
    };
    // 3. the loose toys: 0..2 belong to shelf 1, 3..5 to shelf 2, the rest to shelf 3
    for (size_t i = 0; i < toys.size(); ++i) {
        const int shelf = i <= 2 ? 1 : i <= 5 ? 2 : 3;
        rt::GameObject* toy = ParentOf(toys[i]);
        if (!toy) continue;
        if (i < StartPositions.size())
            if (auto* place = StartPositions[i].Get()) {
                toy->SetParent(place, true);
                toy->SetLocalPosition({0, 0, 0});
            }
        if (rt::SpriteRef s = sprite(shelf)) toys[i]->sprite = s;
        if (auto* mover = toy->GetComponent<MoveToy>()) {
            mover->ShelfIndex = shelf;
            mover->TargetPoint = Shelf(shelf);
        }
    }
    // 4. the display toys show each shelf's kind from a random slot
    for (int k = 0; k < 3 && k < int(toysShelf.size()); ++k) {
        auto* img = toysShelf[size_t(k)].Get();
        if (!img) continue;
        if (rt::SpriteRef s = sprite(k + 1)) img->sprite = s;
        const auto& slots = Shelf(k + 1);
        rt::GameObject* holder = img->gameObject()->Parent();
        if (holder && !slots.empty())
            if (auto* slot = slots[size_t(rt::Random::Range(0, int(slots.size())))].Get())
                holder->SetParent(slot, true);
    }
    for (int k = 0; k < 3 && k < int(toysShelf.size()); ++k)
        if (rt::GameObject* holder = ParentOf(toysShelf[size_t(k)]))
            holder->SetLocalPosition({0, 0, 0});

    // 5. count from zero; clicks blocked for the first 0.2 s
    contract.ResetCount();
    minigame::BlockBriefly();
    // 6.-7. the curtain opens after a second
    co_await rt::WaitForSeconds(1.0);
    minigame::OpenCurtain();

    // 8.-11. the first hint: toy 5 (last of shelf 2) to a free slot of shelf 2
    Tutorial* tut = Tutorial::Instance.Get();
    if (!tut) co_return;
    if (rt::GameObject* toy5 = toys.size() > 5 ? ParentOf(toys[5]) : nullptr)
        if (auto* m = !tut->tutStartPos.empty() ? tut->tutStartPos[0].Get() : nullptr) {
            rt::Vec3 p = toy5->Position();
            m->SetPosition({p.x, p.y + 0.2f, p.z});
        }
    rt::GameObject* free = nullptr;
    if (!Shelf2Positions.empty()) {
        for (int draw = 0; draw < 1000; ++draw) {
            free = Shelf2Positions[size_t(rt::Random::Range(0, int(Shelf2Positions.size())))].Get();
            if (free && free->ChildCount() == 0) break;
        }
    }
    if (free)
        if (auto* m = !tut->tutEndPos.empty() ? tut->tutEndPos[0].Get() : nullptr) {
            rt::Vec3 p = free->Position();
            m->SetPosition({p.x, p.y + 0.2f, p.z});
        }
    tut->ShowTutorial(0);
}

void Minigame6::NextPhase() { CompletedAction(); }

}  // namespace nursery
