// The host's service entries that Brennik passes on: byte offset in the table
// and the number of 32-bit arguments. -1 marks the entry that takes any number
// and is handed on by a tail jump.
#pragma once

// clang-format off
#define BRENNIK_SERVICE_ENTRIES(X) \
    X(0, 3) X(4, 2) X(8, 2) X(12, 3) X(16, 1) X(20, 1) X(24, 1) X(28, 1) \
    X(32, 3) X(36, 2) X(40, 2) X(44, 3) X(48, 3) X(52, 3) X(56, 4) X(60, 3) \
    X(64, 3) X(68, 3) X(72, 2) X(76, 2) X(80, 2) X(84, 1) X(88, 1) X(92, 2) \
    X(96, 2) X(100, 1) X(104, 5) X(108, 3) X(112, 3) X(116, 3) X(120, 3) X(124, 3) \
    X(128, 3) X(132, 3) X(136, 3) X(140, 3) X(144, 4) X(148, 3) X(152, 3) X(156, 4) \
    X(160, 2) X(164, 1) X(168, 4) X(172, 4) X(176, 5) X(180, 3) X(184, 3) X(188, 2) \
    X(192, 4) X(196, 6) X(200, 5) X(204, 3) X(208, -1) X(212, 1) X(216, 5) X(220, 8) \
    X(224, 9) X(228, 11)
// clang-format on
