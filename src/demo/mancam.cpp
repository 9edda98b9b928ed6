/*
 * Builds the free camera's view matrix from its three angles, converted from degrees, and its
 * position, and gives it a fixed field of view.
 */
#include "demo/mancam.h"

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

}  // namespace

void ManCam::GetViewMatrix(sm::Mat4& out) const {
    out = sm::Mat4::Rotation(m_roll * kRadiansPerDegree, 0.0f, 0.0f, 1.0f) *
          sm::Mat4::Rotation(m_pitch * kRadiansPerDegree, 1.0f, 0.0f, 0.0f) *
          sm::Mat4::Rotation(m_yaw * kRadiansPerDegree, 0.0f, 1.0f, 0.0f) *
          sm::Mat4::Translation(-m_position);
}

float ManCam::GetFov(float) const { return 1.0471976f; }
