// The spell-request and song effects. The magic code's power level and song
// tables fill these; until then the power cannot be drawn on and nothing is
// spent.
#include "player/spell_effect.h"

#include "ui/message.h"

bool spell_request_effect(effect_request&)
{
    message_print(MSG_FAIL, 0, "その呪文の力はまだ引き出せない。");
    return false;
}

bool song_effect(effect_request&)
{
    message_print(MSG_FAIL, 0, "その曲の力はまだ引き出せない。");
    return false;
}
