#include "core/game_play/phone_keys.h"

QList<int> phoneKeyCodes()
{
    QList<int> codes{kPhoneKeyUp,   kPhoneKeyDown,     kPhoneKeyLeft,     kPhoneKeyRight,
                     kPhoneKeyFire, kPhoneKeyLeftSoft, kPhoneKeyRightSoft};
    for (int digit = '0'; digit <= '9'; ++digit)
        codes << digit;
    codes << kPhoneKeyStar << kPhoneKeyPound;
    return codes;
}

bool isPhoneKeyCode(int code)
{
    return phoneKeyCodes().contains(code);
}
