// Villa Sunvara: First Light, episode 1, "Down the Cypress Road".
// A wrong turn on the cypress road brings the player to the villa's gates a week before the harvest. Aurelio, who
// runs the vineyard, lets the player stay; Nadia finds the player something to wear to the welcome supper, the
// wine-red outfit from the old trunk, tried on out on the terrace. At night, from the cellar, a key turns.
//
// Read by the next episodes:
//   $s04001_road    how the player found the gates: "map" (trusted the paper map) or "ask" (asked Kasimir)
//   $s04001_dress   what became of the wine-red outfit: "bought" (the premium choice, now in the wardrobe) or
//                   "returned"
//   $s04001_cellar  what the player did about the key in the cellar door: "listen" or "sleep"

=== S04_E001
tags: arrival

if $playername == null or $playername == ""
  set $playername = "Alex"
end
@ scene DAYWEAR road_day In
The cypress road goes on for ever, and the map in my lap has stopped pretending it knows where it is.
Me (thinking): Left at the chapel, it said. There are three chapels. Nobody warned me about the chapels.
choose
  - me_serious: Trust the map. Maps are paper, paper doesn't lie.
      set $s04001_road = "map"
      Me (thinking): Left at the second chapel, then left again. Then a gate, and behind it, vines as far as I can see.
  - me_happy: Ask the man sitting on the wall by the third chapel.
      set $s04001_road = "ask"
      @ actor kasimir_happy right
      Kasimir (happy): The villa? Straight on, past the vines, and mind the goat. The goat is in charge.
      Me (surprised): Thank you! Is the goat friendly?
      Kasimir (serious): Nobody knows. Nobody has ever asked it.
      @ affinity kasimir 1 show
      @ goout kasimir
end
The gates are iron, the lock is rust, and somewhere behind them a dog is announcing me to the whole valley.
@ actor aurelio_serious right
Aurelio (serious): You're a week early. The harvest starts on Monday. Everyone comes for the harvest.
Me (happy): I took a wrong turn. Several. I'd love to stay, if there's a room.
Aurelio (happy): There's always a room. There isn't always hot water. Come in, before the goat decides about you.
@ goout aurelio
-> S04_E001_Courtyard

=== S04_E001_Courtyard
@ scene DAYWEAR terrace_night In
The terrace at dusk. Lanterns in the fig tree, a long table, and the smell of bread from somewhere inside.
@ actor nadia_excited right
Nadia (excited): You're the one who found us by accident! Welcome supper's in an hour. You can't wear that.
Me (surprised): What's wrong with this? It survived the cypress road.
Nadia (happy): Exactly. It's seen things. Come here, there's a trunk of old party clothes in the hall. Try this.
@ tryOutfit_start PARTYWEAR 4
Me (surprised): Wine red, cut close, made for a summer night. It looks like the vines' best year.
@ tryOutfit_zoom IN
Nadia (happy): Turn round. Oh, that's the one. The trunk was waiting for you.
@ tryOutfit_zoom OUT
Nadia (serious): It was my aunt's. She'd want it worn, not folded. But it's yours only if you keep it.
choose
  - *TRYOUTFIT* me_happy: Keep the wine-red outfit.
      set $s04001_dress = "bought"
      @ tryOutfit_end BUY
      Me (happy): It's perfect. Your aunt had wonderful taste.
      Nadia (excited): She did! She also had terrible luck with husbands. One out of two is good.
      @ affinity nadia 1 show
  - me_serious: Fold it back into the trunk, with thanks.
      set $s04001_dress = "returned"
      @ tryOutfit_end NO
      Me (thinking): It's beautiful, but it's someone else's story. Maybe another night.
      Nadia (sad): The trunk will sulk. Trunks do.
end
if dressClass("harvest")
  Nadia (happy): Aurelio is going to drop the bread when he sees you. Let's go and watch.
else
  Nadia (serious): Well, you look like someone who came down the cypress road with a paper map. It's honest. Let's eat.
end
@ goout all
-> S04_E001_Supper

=== S04_E001_Supper
@ scene PARTYWEAR terrace_night In
// The player comes to supper in what they wore out of the try-on.
if $s04001_dress != "bought"
  @ playerDress DAYWEAR
end
Supper is loud, long and mostly bread. Belen pours the wine and tells me which of the jokes are true.
@ actor belen_happy right
if dressClass("harvest")
  Belen (excited): Aurelio dropped the bread when you came in. Nadia bet me he would. I owe her a coin.
end
Belen (happy): Kasimir really did lose a bet to the goat. Aurelio really did sleep in the cellar for a week.
Me (suspicious): Why would anyone sleep in the cellar?
Belen (serious): That one nobody explains. Ask him. Actually, don't ask him.
@ actor aurelio_serious left
Aurelio (serious): The cellar's locked at night. For the wine. The wine likes the dark.
Me (thinking): Nobody locks a door that firmly for wine.
@ goout all
@ scene SLEEP bedroom_night In
@ playerDress SLEEP
My room is up under the roof. The window looks over the terrace, and the cellar door is right below it.
In the middle of the night, the sound of a key turning. Slowly. Somebody trying very hard not to be heard.
choose
  - me_serious: Creep to the window and listen.
      set $s04001_cellar = "listen"
      Me (thinking): A lantern, a shadow, the door opening just wide enough for one person. Then nothing.
  - me_happy: Pull the pillow over my head. It's the wine. The wine likes the dark.
      set $s04001_cellar = "sleep"
      Me (thinking): Whatever it is, it can wait until morning. Everything here can wait until morning.
end
Me (thinking): A week before the harvest, and the villa already has a secret. I think I'm going to like it here.
