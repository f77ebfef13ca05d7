// espeak-ng 1.51 (Debian 12) opens an audio device at initialisation even when it only
// synthesizes: through pcaudiolib it connects to the sound server and plays a test stream,
// leaving ~/.config/pulse (or /pulse, without a home) behind, also in offline rendering.  The
// program never lets espeak-ng play (it hands the samples to its own sound output), so it
// answers the library's request for a device with "none".  Newer espeak-ng releases skip the
// request in synthesis-only mode by themselves.
//
// This file is compiled into every program and plug-in that uses the speech room (not into the
// room's static library, whose symbols a plug-in keeps hidden), so that the dynamic linker finds
// this definition before pcaudiolib's.

struct audio_object;

extern "C" __attribute__((visibility("default"))) audio_object* create_audio_device_object(
    const char* /*device*/, const char* /*application_name*/, const char* /*description*/) {
    return nullptr;
}
