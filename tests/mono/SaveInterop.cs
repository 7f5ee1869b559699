// Peer for the save file interop test, run on Mono. Built as VesperRora.exe, so its assembly is
// the library our save files name and BinaryFormatter resolves VesperRoraSaving here.
//   SaveInterop write OUT   writes the known record with BinaryFormatter
//   SaveInterop check IN    reads IN with BinaryFormatter and compares it with the known record
// The known values are defined here on their own (not shared with the C++ side), so a field
// mix-up in our codec cannot cancel itself out.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("0.0.0.0")]

[Serializable]
internal class VesperRoraSaving {
    public int _RealHp = 5;
    public int _ThisLvl = 1;
    public int _LastLvl = 1;
    public float[] _LevelCoordsX = new float[120];
    public float[] _LevelCoordsY = new float[120];
    public bool[] _UsedEvents = new bool[50];
    public bool[] _Keys = new bool[10];
    public bool[] _HeroWasHere = new bool[120];
    public int[] _Spells = new int[5];
    public float _LastSaveX;
    public float _LastSaveY;
}

internal static class SaveInterop {
    static VesperRoraSaving Known() {
        var r = new VesperRoraSaving();
        r._RealHp = 3;
        r._ThisLvl = 42;
        r._LastLvl = 41;
        for (int i = 0; i < 120; i++) {
            r._LevelCoordsX[i] = i * 1.5f + 0.25f;
            r._LevelCoordsY[i] = -(i * 0.75f) - 1f;
            r._HeroWasHere[i] = i % 5 < 2;
        }
        r._LevelCoordsX[119] = 3.14159274f;
        for (int i = 0; i < 50; i++) r._UsedEvents[i] = i % 3 == 0;
        for (int i = 0; i < 10; i++) r._Keys[i] = i % 2 == 1;
        r._Spells = new int[] { 4, 0, 2, 7, 1 };
        r._LastSaveX = 1234.567f;
        r._LastSaveY = -3.75f;
        return r;
    }

    static void Same<T>(List<string> bad, string name, T[] got, T[] want) {
        if (got == null) { bad.Add(name + " is null"); return; }
        if (got.Length != want.Length) {
            bad.Add(name + " has " + got.Length + " entries, expected " + want.Length);
            return;
        }
        for (int i = 0; i < want.Length; i++)
            if (!got[i].Equals(want[i])) bad.Add(name + "[" + i + "] = " + got[i] + ", expected " + want[i]);
    }

    static void Same<T>(List<string> bad, string name, T got, T want) {
        if (!got.Equals(want)) bad.Add(name + " = " + got + ", expected " + want);
    }

    static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        if (args.Length == 2 && args[0] == "write") {
            using (var s = File.Create(args[1])) formatter.Serialize(s, Known());
            return 0;
        }
        if (args.Length == 2 && args[0] == "check") {
            object o;
            using (var s = File.OpenRead(args[1])) o = formatter.Deserialize(s);
            var r = o as VesperRoraSaving;
            if (r == null) { Console.WriteLine("not a VesperRoraSaving: " + o); return 1; }
            var k = Known();
            var bad = new List<string>();
            Same(bad, "_RealHp", r._RealHp, k._RealHp);
            Same(bad, "_ThisLvl", r._ThisLvl, k._ThisLvl);
            Same(bad, "_LastLvl", r._LastLvl, k._LastLvl);
            Same(bad, "_LevelCoordsX", r._LevelCoordsX, k._LevelCoordsX);
            Same(bad, "_LevelCoordsY", r._LevelCoordsY, k._LevelCoordsY);
            Same(bad, "_UsedEvents", r._UsedEvents, k._UsedEvents);
            Same(bad, "_Keys", r._Keys, k._Keys);
            Same(bad, "_HeroWasHere", r._HeroWasHere, k._HeroWasHere);
            Same(bad, "_Spells", r._Spells, k._Spells);
            Same(bad, "_LastSaveX", r._LastSaveX, k._LastSaveX);
            Same(bad, "_LastSaveY", r._LastSaveY, k._LastSaveY);
            foreach (var line in bad) Console.WriteLine(line);
            return bad.Count == 0 ? 0 : 1;
        }
        Console.Error.WriteLine("usage: SaveInterop write OUT | check IN");
        return 2;
    }
}
