// The page's side of the browser backend: the few calls into the page's
// script that the services need (its canvas, clock, Web Audio and dialogs).
// The script behind them is src/app/web/page.js.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

// The window is width x height window pixels (the page scales it to its
// space, page_picture.cpp); sets the tab's title.
void pageSizeCanvas(int width, int height, const char* title);
// Shows rect of an XRGB8888 picture (rows `pitch` pixels apart) at
// (left + rect.left, top + rect.top) in the window.
void pagePut(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top);
// The two halves of a put: pageDraw writes the rectangle into the window's
// picture, pageShow puts a rectangle of that picture (window pixels) on the
// canvas, scaled. Every pixel the page shows is drawn first, so that a shown
// rectangle may also hold pixels drawn before and unchanged since.
void pageDraw(const std::uint32_t* pixels, int pitch, const HalfOpenRect& rect, int left, int top);
void pageShow(const HalfOpenRect& rect);
// Milliseconds since the epoch, truncated to 32 bits: monotonic within the
// tab's life, and different from one visit to the next, as seeds need.
std::uint32_t pageClockMs();
// Starts a whole .wav file, cutting off the one playing; the bytes outlive the
// program. Silent until the page's audio may start (after the first click).
void pagePlayWave(int id, const std::uint8_t* wav, std::size_t size);
void pageStopWave();
void pageAlert(const char* caption, const char* text);
// The window was destroyed: the page stops its timers and shows it closed.
void pageWindowGone();
