#pragma once
// The functions of platform/web/library.js, the browser's side of this back end.

extern "C" {
// Drawing (WebGL)
int match3_gl_init();
void match3_gl_begin(int width, int height);
void match3_gl_clip(int x, int y, int w, int h);
void match3_gl_fill(float r, float g, float b);
void match3_gl_draw(int texture, const float* vertices, int quads);
// Pictures and text as textures
int match3_art_load(const char* path, int w, int h);
int match3_art_missing(int texture);
void match3_art_wait(const char* fontPath);
void match3_texture_free(int texture);
void match3_text_measure(const char* text, int px, int bold, float* out);
int match3_text_make(const char* text, int px, int bold, int align, int* out);
// Sound (Web Audio)
int match3_audio_init();
void match3_audio_load(const char* path);
void match3_audio_play(int source, const char* path, int loop, float volume);
void match3_audio_stop(int source);
void match3_audio_volume(int source, float volume);
int match3_audio_playing(int source);
void match3_audio_oneshot(const char* path, float volume);
float match3_audio_length(const char* path);
// Files to and from the player
void match3_file_offer(const char* name, const char* text);
void match3_file_choose();
int match3_file_ask(const char* question);
// The page
void match3_page_size(float* out);
int match3_page_touch();
int match3_page_hidden();
char* match3_page_query();
// What the level editor handed over for "Play": {"file": NAME, "text": TEXT}, or "".
char* match3_page_editor_level();
void match3_page_title(const char* text);
void match3_page_leave();
void match3_page_message(const char* text);
void match3_page_log(int level, const char* text);
double match3_page_now();
void match3_page_frame(double updateMs, double drawMs, int quads);
}
