// SPDX-License-Identifier: MIT
// Panels, push-buttons and drawing helpers of the system's own look.
#pragma once

#include <cstdint>
#include <string_view>

// Draws buttons, filled boxes, pattern fills and shadowed text straight through the graphics unit.
// The calls keep no state of their own but change its current colour, fill or text style.
void DrawRaisedButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::string_view label, std::uint8_t colour, std::uint8_t labelColour);
void DrawSunkenButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::string_view label, std::uint8_t colour, std::uint8_t labelColour);
void FillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
             std::uint8_t colour);
// Patterns count from 1; 0 and numbers above 16 fill solid.
void PatternFill(std::int16_t x, std::int16_t y, std::uint8_t pattern, std::uint8_t colour,
                 std::uint8_t border);
// step is the distance in pixels from one character's start to the next.
void ShadowText(std::int16_t x, std::int16_t y, std::string_view text, std::uint8_t colour1,
                std::uint8_t colour2, std::uint8_t step, std::uint8_t size);
void VideoRefreshOff();
void VideoRefreshOn();
