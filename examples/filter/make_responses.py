#!/usr/bin/env python3
"""Writes responses.json beside this script: a plan for `vorlane response`, every mode family of
"QZ-LPF over Vorlane" at a few cutoffs and resonances, one panel per family
(out/filter-responses.png). Run it again after changing the settings.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MODULE = "QZ-LPF over Vorlane"


def curve(label, **pins):
    """A response curve: pins by name (underscores stand for spaces)."""
    return {"label": label, "pins": {name.replace("_", " "): value for name, value in pins.items()}}


PANELS = [
    ("Four-pole ladder: NoRes, Hq, HqM, LoM", [
        curve("NoRes cutoff 0.4", Mode="NoRes", Cutoff=0.4),
        curve("NoRes cutoff 0.6", Mode="NoRes", Cutoff=0.6),
        curve("NoRes cutoff 0.8", Mode="NoRes", Cutoff=0.8),
        curve("Hq 0.6 Res 0.5", Mode="Hq", Cutoff=0.6, Res=0.5),
        curve("HqM 0.6 Res 0.8", Mode="HqM", Cutoff=0.6, Res=0.8),
        curve("LoM 0.6 Res 0.8", Mode="LoM", Cutoff=0.6, Res=0.8),
    ]),
    ("Three-pole family at cutoff 0.6, Res 0.5", [
        curve("LP18", Mode="LP18", Cutoff=0.6, Res=0.5),
        curve("BP18a", Mode="BP18a", Cutoff=0.6, Res=0.5),
        curve("BP18b", Mode="BP18b", Cutoff=0.6, Res=0.5),
        curve("LP12", Mode="LP12", Cutoff=0.6, Res=0.5),
        curve("BP12a", Mode="BP12a", Cutoff=0.6, Res=0.5),
        curve("LP6", Mode="LP6", Cutoff=0.6, Res=0.5),
        curve("BP6b", Mode="BP6b", Cutoff=0.6, Res=0.5),
        curve("LP18 Res 0.9", Mode="LP18", Cutoff=0.6, Res=0.9),
    ]),
    ("High-pass ladder HP", [
        curve("HP cutoff 0.4", Mode="HP", Cutoff=0.4),
        curve("HP cutoff 0.6", Mode="HP", Cutoff=0.6),
        curve("HP cutoff 0.8", Mode="HP", Cutoff=0.8),
    ]),
    ("State-variable: Sv*, *CS at cutoff 0.6", [
        curve("SvLp poles 0, Res 0.5", Mode="SvLp", Cutoff=0.6, Res=0.5, SVF_Poles=0),
        curve("SvLp poles 1, Res 0.5", Mode="SvLp", Cutoff=0.6, Res=0.5, SVF_Poles=1),
        curve("SvBp poles 1, Res 0.7", Mode="SvBp", Cutoff=0.6, Res=0.7, SVF_Poles=1),
        curve("SvBr poles 0.5", Mode="SvBr", Cutoff=0.6, Res=0.5, SVF_Poles=0.5),
        curve("LpCS Res 0.8", Mode="LpCS", Cutoff=0.6, Res=0.8),
        curve("HpCS Res 0.5", Mode="HpCS", Cutoff=0.6, Res=0.5),
        curve("BpCS Res 0.5", Mode="BpCS", Cutoff=0.6, Res=0.5),
    ]),
    ("Compensated state-variable: Rsv* at cutoff 0.6, poles 0.5", [
        curve("RsvLp Res 0", Mode="RsvLp", Cutoff=0.6, Res=0, SVF_Poles=0.5),
        curve("RsvLp Res 0.8", Mode="RsvLp", Cutoff=0.6, Res=0.8, SVF_Poles=0.5),
        curve("RsvHp Res 0.8", Mode="RsvHp", Cutoff=0.6, Res=0.8, SVF_Poles=0.5),
        curve("RsvBp Res 0.8", Mode="RsvBp", Cutoff=0.6, Res=0.8, SVF_Poles=0.5),
        curve("RsvBr", Mode="RsvBr", Cutoff=0.6, SVF_Poles=0.5),
    ]),
    ("Oversampled saturating at cutoff 0.6, Res 0.5", [
        curve("Mg*", Mode="Mg*", Cutoff=0.6, Res=0.5),
        curve("Mgd*", Mode="Mgd*", Cutoff=0.6, Res=0.5),
        curve("LP18*", Mode="LP18*", Cutoff=0.6, Res=0.5),
        curve("LP18d*", Mode="LP18d*", Cutoff=0.6, Res=0.5),
        curve("Synthi*", Mode="Synthi*", Cutoff=0.6, Res=0.5),
        curve("Vcs3*", Mode="Vcs3*", Cutoff=0.6, Res=0.5),
        curve("Mg* cutoff 0.8", Mode="Mg*", Cutoff=0.8, Res=0.5),
    ]),
]

responses = {
    "comment": "every mode family of the multimode filter; vorlane response --plan responses.json --png ...",
    "module": MODULE,
    "title": "QZ-LPF over Vorlane: magnitude responses by family",
    "sample_rate": 48000, "level": 0.25, "from": 20, "to": 20000, "points": 61, "settle": 0.5, "measure": 0.25,
    "panels": [{"title": title, "curves": curves} for title, curves in PANELS],
}

with open(os.path.join(HERE, "responses.json"), "w") as out:
    json.dump(responses, out, indent=1)
    out.write("\n")
