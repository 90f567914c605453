// SPDX-License-Identifier: MIT
#pragma once

// The functions of the page's own JavaScript (platform/web/js/*.js, linked
// in as Emscripten libraries). Only platform/web includes this.

#include <cstdint>

extern "C" {

// Finds the canvas and starts listening for taps, keys and the back gesture.
void popquiz_page_start();

// Drawing: one packed frame (see WebBackend.cpp for the layout), and the
// texts it refers to by number.
void popquiz_draw(const std::uint32_t* words, int count);
// Before a frame, with the aspect of its picture: sizes the canvas to its box
// at the device's pixel ratio and answers the picture's scale (device pixels
// per canvas pixel), negative when the canvas lost its picture (resized, or
// its context was restored).
float popquiz_canvas_begin(float aspect);
void popquiz_text_define(int id, const char* utf8, int bytes);
void popquiz_text_forget_all();
float popquiz_text_width(int id, float px);
float popquiz_canvas_aspect();
// Whether the page shows one of its own screens over the game.
int popquiz_page_covered();

// Input: the next queued event's kind (0 tap, 1 back, 2 key with its Key in
// xy[0], 3 page hidden, 4 page shown) and canvas point, or -1.
int popquiz_input_next(float* xy);

// Sound.
void popquiz_audio_define(int id, const short* samples, int count, int rate);
void popquiz_audio_play(int id, int loop);
void popquiz_audio_volume(float volume);

// The accessible layer over the canvas (js/a11y.js): made once; then,
// whenever what a screen reader reaches changed, a begin with the page's
// language, one item for each control (control 1) or text in drawing
// order (focus 1: the reader's focus goes to it as it comes), and an end. Lines for its live region come on their own.
void popquiz_access_start();
void popquiz_access_begin(const char* language);
void popquiz_access_item(int control, double id, const char* object, const char* text, float x, float y, float w,
                         float h, int interactable, int focus, const char* language);
void popquiz_access_end();
void popquiz_access_announce(const char* text);

// Record: "key=value" lines of every stored key whose value is a decimal
// integer, malloc'ed (the caller frees it); "key=value" lines written
// together: 1 written, 0 refused with nothing of them kept, -1 not this
// tab's to write (another tab plays).
char* popquiz_store_load();
int popquiz_store_write(const char* lines);
// Asks for the record; popquiz_record_held() (the entry point's) runs once
// this tab holds it, and again whenever it takes it back from another tab.
void popquiz_record_claim();
}
