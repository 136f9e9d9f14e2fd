#pragma once
// A sound loaded from a WAV or OGG file under the asset root, by path with the extension left off
// ("AudioClip/Button_01"). Clips are loaded once and shared. Loading reads only what the null
// output needs (the length); the mixer decodes the samples when it first plays the clip.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;
class FieldReader;

class AudioClip {
public:
    AudioClip(std::string name, std::string file, double length)
        : m_name(std::move(name)), m_file(std::move(file)), m_length(length) {}

    /// The clip's asset name (the last part of its path: "Button_01").
    const std::string& name() const { return m_name; }
    /// The file it comes from.
    const std::string& file() const { return m_file; }
    /// Seconds of sound.
    double length() const { return m_length; }

    /// The clip at "<path>.wav" or "<path>.ogg", loaded once per file; nullptr (logged) when
    /// there is neither or the file is not a sound this engine reads.
    static std::shared_ptr<const AudioClip> load(std::string_view path, AssetDatabase& assets);
    /// Like load, without a log line when no file exists (lookups that try several places).
    static std::shared_ptr<const AudioClip> tryLoad(std::string_view path, AssetDatabase& assets);

private:
    std::string m_name;
    std::string m_file;
    double m_length;
};

/// A clip by asset path (a plain string or {"asset": path}).
void readField(const FieldReader& r, std::shared_ptr<const AudioClip>& out);

}  // namespace engine
