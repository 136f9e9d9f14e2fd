#pragma once
// Registers the screen manager and every screen component for scenes and screen templates.
void registerScreenTypes();
