// Built-in canvas components: cameras, canvases, groups, images, texts, buttons, scroll views
// and layouts, with their class tables.
#include <algorithm>

#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"

namespace rt {

// Implements the scene camera, canvas fitting, hit testing, buttons and scrolling. Camera::Main
// picks the view, and Canvas::Layout sizes and places a root rectangle against it so that canvas
// units match the visible height. Pointer events drive Button, which squashes its object and sends
// its bound messages, and ScrollRect, which turns drags into content movement that LateUpdate
// carries on as a fling. The pixel conversions share Screen::width and height, which must be
// current before they run.
int Screen::width = 1920;
int Screen::height = 1080;

RT_REGISTER(Camera);
RT_REGISTER(Canvas);
RT_REGISTER(CanvasGroup);
RT_REGISTER(Image);
RT_REGISTER(Text);
RT_REGISTER(Button);
RT_REGISTER(PressBinding);
RT_REGISTER(ScrollRect);
RT_REGISTER(HorizontalLayoutGroup);

// ---- camera -----------------------------------------------------------------------------------
namespace {
// First camera of active objects in hierarchy order, stopping at the first match: the renderer
// asks for the main camera for every picture it draws, so this must not walk the whole scene.
Camera* FirstCamera(const GameObject* go, bool mainOnly) {
    // An inactive object hides its whole subtree, so cameras below it are not considered.
    if (!go->ActiveInHierarchy()) return nullptr;
    for (auto& c : go->Components())
        if (auto* cam = dynamic_cast<Camera*>(c.get()))
            if (!mainOnly || (cam->Enabled() && cam->isMain)) return cam;
    for (auto& ch : go->Children())
        if (Camera* cam = FirstCamera(ch.get(), mainOnly)) return cam;
    return nullptr;
}
}  // namespace

Camera* Camera::Main() {
    // The first pass wants an enabled camera with isMain set, across all loaded scenes. Only if
    // there is none does the second accept any camera on an active object, even a disabled one.
    for (bool mainOnly : {true, false})
        for (Scene* s : Engine::Get().LoadedScenes())
            for (auto& r : s->Roots())
                if (Camera* c = FirstCamera(r.get(), mainOnly)) return c;
    return nullptr;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Vec3 cam = gameObject()->Position();
    float ppu = PixelsPerUnit();
    // At 1920x1080 with orthographicSize 5, one unit is 108 pixels: x 1068 is 108 past the centre,
    // so one unit right of the camera.
    return {cam.x + (s.x - Screen::width * 0.5f) / ppu, cam.y + (s.y - Screen::height * 0.5f) / ppu,
            cam.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec3 cam = gameObject()->Position();
    float ppu = PixelsPerUnit();
    return {(w.x - cam.x) * ppu + Screen::width * 0.5f, (w.y - cam.y) * ppu + Screen::height * 0.5f,
            w.z - cam.z};
}

// ---- canvas -----------------------------------------------------------------------------------
float Canvas::Width() {
    return 1080.0f * float(Screen::width) / float(std::max(1, Screen::height));
}

void Canvas::Layout() {
    GameObject* go = gameObject();
    go->EnableRect(true);
    auto& r = go->RectT();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.pivot = {0.5f, 0.5f};
    r.sizeDelta = {Width(), 1080.0f};
    Camera* cam = Camera::Main();
    // Without a camera the layout assumes size 5 at (0, 0, -10), which puts the canvas at z 0 with
    // the default planeDistance.
    float half = cam ? cam->orthographicSize : 5.0f;
    Vec3 cp = cam ? cam->gameObject()->Position() : Vec3{0, 0, -10};
    // Makes 1080 canvas units span the visible height: 2 * 5 / 1080 is about 0.00926 world units
    // each.
    float s = 2 * half / 1080.0f;
    go->SetLocalScale({s, s, 1});
    go->SetLocalRotation(0);
    r.anchoredPosition = {cp.x, cp.y};
    Vec3 lp = go->LocalPosition();
    lp.z = cp.z + planeDistance;
    go->SetLocalPosition(lp);
}

// ---- images -----------------------------------------------------------------------------------
bool Graphic::HitTest(Vec2 local) const { return gameObject()->LocalRect().Contains(local); }

void Image::SetNativeSize() {
    if (SpriteRef s = ActiveSprite()) {
        GameObject* go = gameObject();
        go->EnableRect(true);
        // With the anchors together sizeDelta is the full size; with spread anchors it would be
        // added to their span.
        go->RectT().anchorMax = go->RectT().anchorMin;
        go->RectT().sizeDelta = s->size;
    }
}

bool Image::HitTest(Vec2 local) const {
    Rect r = gameObject()->LocalRect();
    if (!r.Contains(local)) return false;
    // Only the filled part can be hit: a rectangle starting at x -100 and 200 wide, with
    // fillAmount 0.25, ends at -50.
    if (type == Type::Filled && local.x > r.x + r.w * fillAmount) return false;
    if (alphaHitTestMinimumThreshold <= 0) return true;
    SpriteRef s = ActiveSprite();
    // With no picture to sample, the rectangle test already passed decides.
    if (!s || r.w <= 0 || r.h <= 0) return true;
    float u = (local.x - r.x) / r.w, v = (local.y - r.y) / r.h;
    return s->AlphaAt(u, v) >= alphaHitTestMinimumThreshold;
}

Text::~Text() {
    if (cache) SDL_DestroyTexture(cache);
    SDL_FreeSurface(prerendered);
}

// ---- buttons ----------------------------------------------------------------------------------
void MethodBinding::Call() const {
    // A target that is unset or gone makes the call do nothing.
    if (GameObject* g = target.Get()) g->SendMessage(method, arg, true);
}

// Without a string "method" this returns false and leaves v untouched. Otherwise the result is
// that of reading the target.
bool FieldCodec<MethodBinding>::Read(MethodBinding& v, const json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) return false;
    v.method = j["method"].get<std::string>();
    if (j.contains("arg")) {
        const json& a = j["arg"];
        if (a.is_object() && a.contains("object")) {
            Arg* target = &v.arg;
            v.arg.kind = ArgKind::Object;
            json p = a["object"];
            LoadContext* c = &ctx;
            ctx.deferred.push_back([target, p, c] {
                bool ok;
                target->o.Reset(ResolveRef(p, *c, ok));
            });
        } else {
            v.arg = Arg::FromJson(a);
        }
    }
    return FieldCodec<Handle<GameObject>>::Read(v.target, j.value("target", json("")), ctx);
}

json FieldCodec<MethodBinding>::Write(const MethodBinding& v) {
    json j = {{"method", v.method}};
    if (GameObject* g = v.target.Get()) j["target"] = g->Path();
    if (v.arg.kind != ArgKind::None) j["arg"] = v.arg.ToString();
    return j;
}

void FieldCodec<MethodBinding>::Remap(MethodBinding& v, const RemapTable& r) {
    FieldCodec<Handle<GameObject>>::Remap(v.target, r);
    FieldCodec<Handle<GameObject>>::Remap(v.arg.o, r);
}

void Button::OnPointerDown(PointerEvent&) {
    // A second press while held must not pass: restScale_ would record the squashed size, and a
    // scale of 1 would come back as 0.92.
    if (!interactable || pressed_) return;
    pressed_ = true;
    restScale_ = gameObject()->LocalScale();
    gameObject()->SetLocalScale(
        {restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
}
// Runs on up, exit and disable; after the first, pressed_ makes the others do nothing. Without the
// disable case a button hidden while held would stay squashed.
void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    gameObject()->SetLocalScale(restScale_);
}
void Button::OnPointerUp(PointerEvent&) { Release(); }
void Button::OnPointerExit(PointerEvent&) { Release(); }
void Button::OnDisable() { Release(); }
void Button::OnPointerClick(PointerEvent&) {
    if (interactable) Click();
}
// Does not look at interactable; OnPointerClick does, so a direct call runs the bindings
// regardless.
void Button::Click() {
    Handle<Button> self(this);
    auto bindings = onClick;  // a handler may destroy this button
    for (auto& b : bindings) b.Call();
    (void)self;
}

// ---- scroll view --------------------------------------------------------------------------------
float ScrollRect::Range() const {
    GameObject* c = content.Get();
    GameObject* vp = viewport ? viewport.Get() : gameObject();
    if (!c || !vp) return 0;
    // Content 3000 wide at scale 1 in a 1920 viewport can move 1080. Content narrower than the
    // viewport gives 0, which pins it in place.
    return std::max(0.0f, c->RectSize().x * c->LocalScale().x - vp->RectSize().x);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    GameObject* c = content.Get();
    float range = Range();
    if (!c || range <= 0) return 0;
    // Content slides left as the view moves right, so x runs from 0 down to -range: x -270 with
    // range 1080 gives 0.25.
    return Clamp01(-c->AnchoredPosition().x / range);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    GameObject* c = content.Get();
    if (!c) return;
    Vec2 p = c->AnchoredPosition();
    p.x = -Clamp01(v) * Range();
    // velocity_ is untouched, so a fling under way carries on from the new position.
    c->SetAnchoredPosition(p);
}

void ScrollRect::OnBeginDrag(PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollRect::OnDrag(PointerEvent& e) {
    GameObject* c = content.Get();
    if (!c || !horizontal) return;
    // The delta is in pixels: on a screen 2160 high CanvasScale is 2, so 20 pixels move the
    // content 10 units.
    float dx = e.delta.x / Screen::CanvasScale();
    Vec2 p = c->AnchoredPosition();
    p.x = std::clamp(p.x + dx, -Range(), 0.0f);
    c->SetAnchoredPosition(p);
    if (DeltaTime() > 0) velocity_ = dx / DeltaTime();
}

void ScrollRect::OnEndDrag(PointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (dragging_ || std::fabs(velocity_) < 1) return;
    GameObject* c = content.Get();
    if (!c) return;
    Vec2 p = c->AnchoredPosition();
    p.x = std::clamp(p.x + velocity_ * DeltaTime(), -Range(), 0.0f);
    c->SetAnchoredPosition(p);
    // Raising the rate to the frame time makes the slowdown independent of frame rate: at 0.135, a
    // speed of 1000 drops to 135 after one second.
    velocity_ *= std::pow(decelerationRate, DeltaTime());
}

void HorizontalLayoutGroup::Layout() {
    GameObject* go = gameObject();
    float x = paddingLeft;
    std::vector<GameObject*> kids;
    for (auto& c : go->Children())
        if (c->ActiveSelf()) kids.push_back(c.get());
    Rect own = go->LocalRect();
    for (GameObject* k : kids) {
        k->EnableRect(true);
        auto& r = k->RectT();
        // Set before the width is read, because pulling spread anchors together changes the size.
        r.anchorMin = r.anchorMax = {0, 0.5f};
        float w = k->RectSize().x * k->LocalScale().x;
        // x is the child's left edge, while anchoredPosition places its pivot: a child 100 wide
        // with pivot 0.5 at x 10 goes to 60.
        r.anchoredPosition = {x + w * r.pivot.x, r.anchoredPosition.y};
        x += w + spacing;
    }
    // The loop adds a gap after every child, so the last is taken off: paddings of 10, spacing 5
    // and widths 100 and 50 end at 175.
    if (!kids.empty()) x -= spacing;
    x += paddingRight;
    if (fitContentWidth) {
        auto& r = go->RectT();
        // sizeDelta counts from the span of the anchors, so that span is subtracted: a width of
        // 175 needs 175 with anchors together, but -125 when they span 300.
        float parentW = go->RectSize().x - r.sizeDelta.x;
        r.sizeDelta.x = x - parentW;
    }
    (void)own;
}

}  // namespace rt
