// What each numbered effect does, as a verb phrase that completes a lead
// phrase ("それを使えば", or a spell's name when browsing a book).
#pragma once

// The description of effect 1-290; "" for 0 and anything out of range.
const char* effect_text(int effect);
