#pragma once

#include <QList>

// The phone's key codes as the kit's player takes them (MIDP key codes): the arrows -1 up,
// -2 down, -3 left, -4 right, -5 the centre (fire), -6 and -7 the left and right soft keys,
// 48 to 57 the digits, 42 star and 35 pound.
inline constexpr int kPhoneKeyUp = -1, kPhoneKeyDown = -2, kPhoneKeyLeft = -3, kPhoneKeyRight = -4,
                     kPhoneKeyFire = -5, kPhoneKeyLeftSoft = -6, kPhoneKeyRightSoft = -7,
                     kPhoneKeyStar = 42, kPhoneKeyPound = 35;

// Every key code the player takes, in the order above, the digits 0 to 9 after the soft keys.
QList<int> phoneKeyCodes();

bool isPhoneKeyCode(int code);
