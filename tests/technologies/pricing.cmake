kavro_test(tst_pricing SOURCES pricing/tst_pricing.cpp LIBS kavro_pricing)
kavro_test(tst_cutpad_pricing SOURCES pricing/tst_cutpad_pricing.cpp LIBS kavro_pricing)
kavro_test(tst_screen_pricing SOURCES pricing/tst_screen_pricing.cpp LIBS kavro_pricing)
kavro_test(tst_carousel_pricing SOURCES pricing/tst_carousel_pricing.cpp LIBS kavro_pricing)
