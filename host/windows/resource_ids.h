// Shared by the resource script and the code; plain defines, as the resource compiler reads them.
#pragma once

#define TAV_APP_ICON 101
