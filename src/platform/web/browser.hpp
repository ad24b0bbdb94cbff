#pragma once

// What the web host asks of the browser; browser.js implements each call.

#include <cstddef>

extern "C" {
void orrery_audio_init();
void orrery_audio_play(const unsigned char* data, std::size_t size, int loop);
void orrery_audio_set_volume(float volume);
int orrery_storage_get(const char* key, char* out, int size);
int orrery_storage_set(const char* key, int value);
void orrery_open_url(const char* url);
int orrery_share(const char* subject, const char* text);
void orrery_history_init();
int orrery_page_ads();
void orrery_page_ready();
void orrery_page_fail(const char* message);
void orrery_page_quit();
}
