#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/device/Device.h"
#include "platform/engine/Component.h"
#include "platform/scene/SceneMath.h"

namespace quorvel::scene {

// A perspective camera looking along its node's +Z, with +Y up on the screen. Point spaces:
//   viewport: (0..1, 0..1) over its pixel rectangle, origin bottom-left; z is the depth along the view axis in
//             world units (positive in front of the camera);
//   screen:   pixels of the device screen, origin bottom-left; z as for viewport.
// UI panel points (origin top-left) are turned into screen points by the caller. A running, enabled camera draws
// every frame, clearing its rectangle to its solid colour first; cameras draw in ascending Depth.
class Camera final : public Component {
public:
    // Vertical, in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return near_; }
    void SetNearClip(float distance) { near_ = distance; }
    float FarClip() const { return far_; }
    void SetFarClip(float distance) { far_ = distance; }
    // Linear 0..1 RGBA.
    const glm::vec4& BackgroundColor() const { return background_; }
    void SetBackgroundColor(const glm::vec4& color) { background_ = color; }
    float Depth() const { return depth_; }
    // A running camera takes its new place among the scene's cameras at once.
    void SetDepth(float depth);
    // Bit mask of the layers this camera draws; all by default.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    // The pixel rectangle on the screen (origin bottom-left); the whole device screen unless set.
    PixelRect GetPixelRect() const;
    void SetPixelRect(const PixelRect& rect) { pixelRect_ = rect; }
    void ResetPixelRect() { pixelRect_.reset(); }
    // Width over height of the pixel rectangle (1 for an empty one).
    float Aspect() const;

    // World to camera space (left-handed, +Z ahead), and camera space to clip space (OpenGL's −1..1 depth).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the camera's position through the point on the near plane, in world space.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    glm::vec4 background_{0, 0, 0, 1};
    float depth_ = 0;
    std::uint32_t cullingMask_ = 0xffffffffu;
    std::optional<PixelRect> pixelRect_;
};

}  // namespace quorvel::scene
