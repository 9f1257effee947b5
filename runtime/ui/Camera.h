// The scene's camera: orthographic, looking down +z. The main camera converts between screen
// pixels (y up from the bottom-left corner, as scripts see the pointer) and world units.
#pragma once
#include "runtime/core/Script.h"

namespace rt {

struct Screen {
    static int width;  // pixels
    static int height;
    static float CanvasScale() { return height / 1080.0f; }  // screen pixels per canvas unit
};

class Camera : public Component {
  public:
    float orthographicSize = 5;  // half the visible height, world units
    bool isMain = true;
    Color background{0.96f, 0.93f, 0.88f, 1};
    static Camera* Main();  // the first enabled main camera of the loaded scenes
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  // screen.z = distance in front of the camera
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const { return Screen::height / (2 * orthographicSize); }
    static void Reflect(ClassBuilder<Camera>& b) {
        b.Field("orthographicSize", &Camera::orthographicSize)
            .Field("isMain", &Camera::isMain)
            .Field("background", &Camera::background);
    }
};

}  // namespace rt
