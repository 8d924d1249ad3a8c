#pragma once
// Whether a lookup dialog shows its search panel: pgSingle lists only, pgWordSearch searches.
enum pgStyle { pgSingle, pgWordSearch };
