// What the draw list makes of a component, worked out once when the component is attached, so
// that building the list every frame asks no questions of types.
#pragma once
#include <cstdint>

class Component;

enum class DrawRole : uint8_t { None, Sprite, Line, Mask, Canvas, CanvasGroup, Image, Text, RectTransform };

constexpr uint16_t DrawRoleBit(DrawRole role) { return static_cast<uint16_t>(1u << static_cast<unsigned>(role)); }

DrawRole DrawRoleOf(const Component& component);
