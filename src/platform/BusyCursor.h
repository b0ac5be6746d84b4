#pragma once
// The busy pointer over the whole application while long work runs.

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Back to the normal pointer at once, however many guards are alive (the error box does it).
    static void clearAll();

    // The normal pointer while a message is on screen, the busy one again afterwards.
    class Suspend {
    public:
        Suspend();
        ~Suspend();
    private:
        int depth_;
    };

private:
    bool active_;
};
