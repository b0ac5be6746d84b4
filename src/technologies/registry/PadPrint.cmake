# Its tests stand with cutting's (tst_cutpad_*), and manual screen printing's share its grid.
kavro_technology(PadPrint)
