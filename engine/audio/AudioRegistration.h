#pragma once
// Registers the audio components and their template fields (AudioSource).

namespace engine {

void registerAudioTypes();

}  // namespace engine
