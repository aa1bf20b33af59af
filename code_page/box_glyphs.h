// The code page 437 line-drawing characters by name, single and double,
// for every frame the programs draw or let the user paint.
#pragma once

namespace box {

inline constexpr unsigned char single_horizontal = 0xC4;   // ─
inline constexpr unsigned char single_vertical = 0xB3;     // │
inline constexpr unsigned char single_top_left = 0xDA;     // ┌
inline constexpr unsigned char single_top_right = 0xBF;    // ┐
inline constexpr unsigned char single_bottom_left = 0xC0;  // └
inline constexpr unsigned char single_bottom_right = 0xD9; // ┘
inline constexpr unsigned char single_left_tee = 0xC3;     // ├
inline constexpr unsigned char single_right_tee = 0xB4;    // ┤
inline constexpr unsigned char single_top_tee = 0xC2;      // ┬
inline constexpr unsigned char single_bottom_tee = 0xC1;   // ┴
inline constexpr unsigned char single_cross = 0xC5;        // ┼

inline constexpr unsigned char double_horizontal = 0xCD;   // ═
inline constexpr unsigned char double_vertical = 0xBA;     // ║
inline constexpr unsigned char double_top_left = 0xC9;     // ╔
inline constexpr unsigned char double_top_right = 0xBB;    // ╗
inline constexpr unsigned char double_bottom_left = 0xC8;  // ╚
inline constexpr unsigned char double_bottom_right = 0xBC; // ╝
inline constexpr unsigned char double_left_tee = 0xCC;     // ╠
inline constexpr unsigned char double_right_tee = 0xB9;    // ╣
inline constexpr unsigned char double_top_tee = 0xCB;      // ╦
inline constexpr unsigned char double_bottom_tee = 0xCA;   // ╩
inline constexpr unsigned char double_cross = 0xCE;        // ╬

} // namespace box
