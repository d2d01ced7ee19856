/* spelling_c.h - the runtime's spelling analysis under the names the
 * tools' C sources use. */
#ifndef VOSKAR_SPELLING_C_H
#define VOSKAR_SPELLING_C_H

#include "spelling.h"

typedef voskar::SwitchSpelling VskiSpelling;
#define VSKI_SPELL_SELECTED voskar::SPELL_SELECTED
#define VSKI_SPELL_EMPTY_TYPED voskar::SPELL_EMPTY_TYPED
#define vski_count_switches voskar::count_switches
#define vski_analyse_spellings voskar::analyse_spellings

#endif
