#pragma once
// Registers the interface's components and their template fields: RectTransform, Canvas,
// SafeArea, Image, Text, Button, CanvasGroup, InputBlocker, TouchSurface, Animator.

namespace engine {

void registerUiTypes();

}  // namespace engine
