#pragma once

#include "engine/behaviour.hpp"

namespace orrery {

// π/180 as the spin and drag steps write it. Every one of them multiplies its speed by this
// factor, whether the turn it feeds takes radians or degrees.
inline constexpr float kRadiansPerDegree = 0.017453292f;

// The steps that two behaviours share word for word. Each computes its angles into the
// behaviour's own rotX and rotY, multiplied in the order given, then turns the behaviour's host.

// The spin of EarthRotation and MercuryRotate: about world up by -rotX, then about world down
// by +rotY, through the host's pivot (radians).
void spinAboutWorldUp(engine::Behaviour& b, float rotSpeed, float& rotX, float& rotY);

// The drag step of RotatioinManual and ClampedPinchZoom: the pointer axes "Mouse X" and
// "Mouse Y" times speed and frame time; about world up by -rotX, then world right by +rotY.
void dragTurn(engine::Behaviour& b, float rotSpeed, float& rotX, float& rotY);

}  // namespace orrery
